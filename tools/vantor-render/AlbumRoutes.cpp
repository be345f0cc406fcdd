/*
 * Declares the album subcommands, checks their options together and runs the one that was parsed.
 * The three methods run in that order: define binds the options to one shared AlbumOptions, check
 * validates them and stores the parsed effect, and dispatch hands both to the command functions.
 * Commands are recognised by comparing pointers with those define kept.
 */
#include "AlbumRoutes.h"

#include <CLI/CLI.hpp>

void AlbumRoutes::define(CLI::App& app) {
    CLI::App* album = app.add_subcommand("album", "the album under VANTOR_HOME as its screens show it");
    album->require_subcommand(1);
    list_ = album->add_subcommand("list", "list the album's pictures and movies, oldest first: name, kind and file");
    play_ = album->add_subcommand(
        "play", "play an album movie as its player does, in real time, and print the frames shown and dropped");
    // play and share fill the same names vector, which works because exactly one subcommand is
    // required. The single required name here is what lets dispatch take front().
    play_->add_option("NAME", options_.names, "the movie's album name, as album list prints it")
        ->required()
        ->expected(1);
    share_ = album->add_subcommand("share", "share album items as the share menu does");
    share_->add_option("NAME", options_.names, "album names, as album list prints them")->required();
    share_
        ->add_option("--activity", options_.activity,
                     "open: the default application; reveal: show in the file manager; copy:DIR: copy into DIR "
                     "(never replacing); apply: Apply Effects with --effect into --out")
        ->type_name("open|reveal|copy:DIR|apply")
        ->required();
    share_->add_option("--effect", options_.effect, "apply: the effect, an entry of vantor-render list")
        ->type_name("NAME[:CHILD]");
    share_->add_option("--out", options_.out, "apply: the picture to write")->type_name("OUT.png");
    share_->add_flag("--dry-run", options_.dryRun, "print the commands the activity would run instead of running them");
    // Unmatched arguments do not fail the parse of these commands; CLI11 keeps them as remaining
    // ones.
    for (CLI::App* command : {list_, play_, share_}) command->allow_extras();
}

std::string AlbumRoutes::check(const CLI::App* command) {
    if (command != share_) return {};
    const std::string& activity = options_.activity;
    const bool apply = activity == "apply";
    if (!apply && activity != "open" && activity != "reveal" && !activity.starts_with("copy:"))
        return "--activity is open, reveal, copy:DIR or apply, not '" + activity + "'";
    // A bare "copy:" passes the prefix test above, so the missing folder is caught here.
    if (activity == "copy:") return "--activity copy:DIR needs the folder";
    if (!apply && (!options_.effect.empty() || !options_.out.empty()))
        return "--effect and --out go with --activity apply";
    if (!apply) return {};
    if (options_.effect.empty() || options_.out.empty()) return "--activity apply needs --effect NAME and --out OUT.png";
    if (options_.names.size() != 1) return "--activity apply takes one picture";
    std::string problem;
    // Kept for dispatch: albumShareCommand dereferences the effect for apply, so check must have
    // succeeded first.
    effect_ = parseEffectName(options_.effect, problem);
    return effect_ ? std::string() : "--effect: " + problem;
}

std::optional<int> AlbumRoutes::dispatch(const CLI::App* command) {
    if (command == list_) return albumListCommand();
    if (command == play_) return albumPlayCommand(options_.names.front());
    if (command == share_) return albumShareCommand(options_, effect_);
    // No value, unlike status 0, tells the caller that the command was not run here.
    return std::nullopt;
}
