#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runloop/KeyInput.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace platform {

class Label;
class TableView;

struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

// What a table shows, asked again on reloadData. Only the rows on screen are ever configured, so
// a list of any length costs the views of one screenful.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(const TableView&) const { return 1; }
    virtual int numberOfRows(const TableView&, int section) const = 0;
    // An empty title: the section has no header.
    virtual std::string titleForHeader(const TableView&, int /*section*/) const { return {}; }
    // Fills a cell (emptied by prepareForReuse) for the row.
    virtual void configureCell(const TableView&, TableViewCell& cell, IndexPath path) const = 0;
};

// A vertical list of sections of equal-height rows, each section under an optional header. A
// click on a row runs the selection handler; the wheel and drags scroll it. Rows get views only
// while they are on screen (cells are kept for reuse). Up and Down move a highlight along the rows
// and Return selects it, for a controller that hands its keys on.
class TableView : public ScrollView {
public:
    static constexpr float defaultRowHeight = 44;
    static constexpr float defaultHeaderHeight = 36;

    using SelectionHandler = std::function<void(TableView&, IndexPath)>;

    explicit TableView(Rect frame = {});

    void setDataSource(std::weak_ptr<TableViewDataSource> source) { source_ = std::move(source); }
    void setSelectionHandler(SelectionHandler handler) { onSelect_ = std::move(handler); }
    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float height);
    float headerHeight() const { return headerHeight_; }
    void setHeaderHeight(float height);

    // Asks the data source for everything again.
    void reloadData();
    int numberOfSections() const { return int(rowCounts_.size()); }
    int numberOfRows(int section) const;

    // Geometry in the table's content coordinates.
    Rect rectForRow(IndexPath path) const;
    Rect rectForHeader(int section) const;
    std::optional<IndexPath> indexPathForRowAt(Point point) const;
    // The cell that shows the row now, or nullptr while it is off screen.
    std::shared_ptr<TableViewCell> cellForRow(IndexPath path) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    void scrollToRow(IndexPath path, bool animated);

    // Runs the selection handler as a click on the row would.
    void selectRow(IndexPath path);
    std::optional<IndexPath> highlightedRow() const { return highlighted_; }
    // Up, Down (with the row scrolled into view) and Return; answers whether the key was used.
    bool keyPressed(const KeyPress& press);

    void layoutSubviews() override;
    void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) override;

protected:
    void didScroll() override;

private:
    bool isValid(IndexPath path) const;
    float sectionTop(int section) const;
    float sectionHeaderHeight(int section) const;
    void updateContentSize();
    void layoutVisibleRows();
    std::optional<IndexPath> step(std::optional<IndexPath> from, int direction) const;
    void setHighlighted(std::optional<IndexPath> path);

    std::weak_ptr<TableViewDataSource> source_;
    SelectionHandler onSelect_;
    float rowHeight_ = defaultRowHeight;
    float headerHeight_ = defaultHeaderHeight;
    std::vector<int> rowCounts_;
    std::vector<std::string> headerTitles_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::vector<std::shared_ptr<TableViewCell>> reusable_;
    std::map<int, std::shared_ptr<Label>> headers_;
    std::optional<IndexPath> highlighted_;
    std::optional<IndexPath> pressed_;
};

} // namespace platform
