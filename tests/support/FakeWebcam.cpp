/*
 * Fills in three ready-made camera descriptions that differ in formats, rates, line padding and
 * nodes.
 */
#include "tests/support/FakeWebcam.h"

#include <linux/videodev2.h>

FakeWebcam FakeWebcam::yuyv()
{
    FakeWebcam webcam;
    webcam.card = "Integrated Camera: Integrated C";
    webcam.busInfo = "usb-0000:00:14.0-8";
    webcam.modes = {{V4L2_PIX_FMT_YUYV, 640, 480, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 160, 120, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 176, 144, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 320, 240, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 640, 360, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 1280, 720, {10, 5}}};
    // Pads the narrow modes: a line of 176 pixels takes 352 bytes and grows to 512, while one of
    // 640 takes 1280 and already fits.
    webcam.lineAlignment = 256;
    return webcam;
}

FakeWebcam FakeWebcam::mjpeg()
{
    FakeWebcam webcam;
    webcam.card = "HD Pro Webcam C920";
    webcam.busInfo = "usb-0000:00:14.0-2";
    // YUYV leads the list although MJPEG is faster, so YUYV is also what a request for an unlisted
    // format falls back to.
    webcam.modes = {{V4L2_PIX_FMT_YUYV, 640, 480, {15, 10}},
                    {V4L2_PIX_FMT_YUYV, 320, 240, {30, 15}},
                    {V4L2_PIX_FMT_H264, 1920, 1080, {30}},
                    {V4L2_PIX_FMT_H264, 640, 480, {30}},
                    {V4L2_PIX_FMT_MJPEG, 1920, 1080, {30, 15}},
                    {V4L2_PIX_FMT_MJPEG, 1280, 720, {30, 15}},
                    {V4L2_PIX_FMT_MJPEG, 640, 480, {30, 15}},
                    {V4L2_PIX_FMT_MJPEG, 320, 240, {30, 15}}};
    webcam.continuousAutoFocus = true;
    return webcam;
}

FakeWebcam FakeWebcam::nv12Steps()
{
    FakeWebcam webcam;
    webcam.card = "Capture Chip Camera";
    webcam.busInfo = "platform:capture-chip";
    // Widths run from 32 to 1280 and heights from 32 to 720, both by 16. Each maximum lies on its
    // grid, which the rounding to the nearest size relies on.
    webcam.steps = Steps{V4L2_PIX_FMT_NV12, 32, 1280, 16, 32, 720, 16, 30};
    webcam.lineAlignment = 64;
    webcam.metadataNode = false;
    return webcam;
}
