// Safe saves: links another user planted in a shared folder are not
// followed, a signal during the save leaves no temporary file, and the
// replaced file keeps its owner (root's saves), mode and attributes.
#include "platform/files/replace_file.h"
#include "platform/files/scratch_folder_testing.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The user nobody and its group, or null when the test cannot act for them.
const passwd* nobody_when_root()
{
    if (geteuid() != 0) return nullptr;
    return getpwnam("nobody");
}

// In a sticky world-writable folder only links of our own or of the
// folder's owner are followed; elsewhere any link is. Each case saves
// through a link to a file in another folder.
TEST(ReplaceFile, LinksInSharedFolders)
{
    const passwd* nobody = nobody_when_root();
    if (nobody == nullptr) GTEST_SKIP() << "needs root and the user nobody";
    const uid_t me = geteuid(), other = nobody->pw_uid;
    const struct {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool followed;
    } cases[] = {
        {"another user's link in a sticky shared folder", 01777, me, other, false},
        {"our own link there", 01777, me, me, true},
        {"the folder owner's link there", 01777, other, other, true},
        {"another user's link in a shared folder that is not sticky", 0777, me, other, true},
        {"another user's link in a sticky folder only its group writes", 01775, me, other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path shared = dir.path / "shared", victim = dir.path / "victim.me", link = shared / "GRAPH.ME";
        fs::create_directory(shared);
        std::ofstream(victim) << "old\n";
        fs::create_symlink(victim, link);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chown(shared.c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folder_mode), 0);

        errno = 0;
        int saved = replace_file(link.c_str(), "new\n", 4);
        int error = errno;
        EXPECT_EQ(saved, c.followed ? 1 : 0);
        EXPECT_EQ(contents(victim), c.followed ? "new\n" : "old\n");
        if (!c.followed) {
            EXPECT_EQ(error, EACCES);
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(dir.entries(shared), 1u);
        EXPECT_EQ(dir.entries(dir.path), 2u);
    }
}

// A link of our own that leads on to a refused link is refused too.
TEST(ReplaceFile, ChainOfLinksCheckedAtEveryStep)
{
    const passwd* nobody = nobody_when_root();
    if (nobody == nullptr) GTEST_SKIP() << "needs root and the user nobody";
    TempDir dir;
    const fs::path shared = dir.path / "shared", victim = dir.path / "victim.me";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    std::ofstream(victim) << "old\n";
    fs::create_symlink(victim, shared / "planted");
    ASSERT_EQ(lchown((shared / "planted").c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
    fs::create_symlink(shared / "planted", dir.path / "mine");
    EXPECT_EQ(replace_file((dir.path / "mine").c_str(), "new\n", 4), 0);
    EXPECT_EQ(contents(victim), "old\n");
}

// A folder link planted by another user in a sticky shared folder is not
// followed either, wherever it stands in the name; our own is.
TEST(ReplaceFile, FolderLinksInSharedFoldersChecked)
{
    const passwd* nobody = nobody_when_root();
    if (nobody == nullptr) GTEST_SKIP() << "needs root and the user nobody";
    for (bool planted : {true, false}) {
        SCOPED_TRACE(planted ? "another user's folder link" : "our own folder link");
        TempDir dir;
        const fs::path shared = dir.path / "shared", victim = dir.path / "home";
        fs::create_directories(victim / "sub");
        chmod(shared.parent_path().c_str(), 0755);
        fs::create_directory(shared);
        chmod(shared.c_str(), 01777);
        std::ofstream(victim / "sub" / "GRAPH.ME") << "old\n";
        fs::create_symlink(victim, shared / "work");
        if (planted) {
            ASSERT_EQ(lchown((shared / "work").c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
        }
        for (const char* name : {"work/sub/GRAPH.ME", "work/./sub/../sub/GRAPH.ME"}) {
            errno = 0;
            EXPECT_EQ(replace_file((shared / name).c_str(), "new\n", 4), planted ? 0 : 1) << name;
            if (planted) {
                EXPECT_EQ(errno, EACCES) << name;
            }
            EXPECT_EQ(contents(victim / "sub" / "GRAPH.ME"), planted ? "old\n" : "new\n") << name;
            EXPECT_EQ(dir.entries(victim / "sub"), 1u);
        }
    }
}

TEST(ReplaceFile, FailuresSayWhy)
{
    TempDir dir;
    fs::create_directory(dir.path / "sub");
    std::ofstream(dir.path / "x.me") << "old\n";
    fs::create_symlink("x.me/.", dir.path / "dot-link");
    const struct {
        fs::path name;
        int error;
    } cases[] = {
        {dir.path / "no/such/dir/x.me", ENOENT},
        {dir.path / "sub", EISDIR},
        {dir.path / "sub/", EISDIR},
        {dir.path / "sub/..", EISDIR},
        {dir.path / "sub/.", EISDIR},
        {dir.path / "x.me/.", EISDIR},
        {dir.path / "dot-link", EISDIR},
        {dir.path / "sub/x.me/y", ENOENT},
        {"/dev/null", EINVAL},
        {"/dev/null/x", ENOTDIR},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(replace_file(c.name.c_str(), "x", 1), 0) << c.name;
        EXPECT_EQ(errno, c.error) << c.name;
    }
    EXPECT_EQ(contents(dir.path / "x.me"), "old\n");
    fs::create_symlink("loop", dir.path / "loop");
    errno = 0;
    EXPECT_EQ(replace_file((dir.path / "loop").c_str(), "x", 1), 0);
    EXPECT_EQ(errno, ELOOP);
}

int chained_exit_code = 0;
extern "C" void exit_with_code(int) { _exit(chained_exit_code); }

// A signal in the middle of a save removes the temporary file, then ends the
// program as it would have (the default action, or the program's own
// handler when it has one). The save runs in a child of this process, in the
// test's own folder.
TEST(ReplaceFile, SignalDuringSaveRemovesTheTemporaryFile)
{
    allow_unnamed_files(false);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        for (bool own_handler : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (own_handler ? ", own handler" : ""));
            TempDir dir;
            const fs::path target = dir.path / "GRAPH.ME";
            std::ofstream(target) << "old\n";
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const rlimit no_core{0, 0};
                setrlimit(RLIMIT_CORE, &no_core);   // SIGQUIT's core is not wanted
                chained_exit_code = 40 + sig;
                signal(sig, own_handler ? exit_with_code : SIG_DFL);
                PendingFile pending;
                if (!begin_replace(target.c_str(), pending)) _exit(3);
                std::fputs("half of it", pending.file);
                std::fflush(pending.file);
                if (pending.temporary.empty() || access((dir.path / pending.temporary).c_str(), F_OK) != 0) _exit(4);
                kill(getpid(), sig);
                _exit(5);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (own_handler) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 40 + sig) << status;
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            }
            EXPECT_EQ(contents(target), "old\n");
            EXPECT_EQ(dir.entries(dir.path), 1u);
        }
    }
    allow_unnamed_files(true);
}

// Where the file system has unnamed files, a save killed outright, which no
// handler sees, leaves nothing behind either; every kind of new file (named,
// unnamed and linked in through /proc, or by its descriptor) gives the same
// result when the save completes.
TEST(ReplaceFile, KilledSaveLeavesNothingWhereFilesCanBeUnnamed)
{
    struct Way {
        const char* name;
        bool unnamed, by_descriptor;
    };
    for (Way way : {Way{"named", false, false}, Way{"unnamed, through /proc", true, false},
                    Way{"unnamed, by descriptor", true, true}}) {
        SCOPED_TRACE(way.name);
        const bool unnamed = way.unnamed;
        allow_unnamed_files(unnamed);
        allow_descriptor_links(way.by_descriptor);
        TempDir dir;
        const fs::path target = dir.path / "GRAPH.ME";
        std::ofstream(target) << "old\n";
        PendingFile pending;
        ASSERT_TRUE(begin_replace(target.c_str(), pending));
        EXPECT_EQ(pending.temporary.empty(), unnamed);
        EXPECT_EQ(dir.entries(), unnamed ? 1u : 2u);
        std::fputs("new\n", pending.file);
        ASSERT_TRUE(commit_replace(pending));
        EXPECT_EQ(contents(target), "new\n");
        EXPECT_EQ(dir.entries(), 1u);
    }
    allow_unnamed_files(true);
    allow_descriptor_links(true);

    TempDir dir;
    const fs::path target = dir.path / "GRAPH.ME";
    std::ofstream(target) << "old\n";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PendingFile pending;
        if (!begin_replace(target.c_str(), pending)) _exit(3);
        std::string half(1 << 20, 'x');
        std::fwrite(half.data(), 1, half.size(), pending.file);
        std::fflush(pending.file);
        char named = pending.temporary.empty() ? 'u' : 'n';
        if (write(ready[1], &named, 1) != 1) _exit(4);
        pause();
        _exit(5);
    }
    close(ready[1]);
    char named = 0;
    ASSERT_EQ(read(ready[0], &named, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (named != 'u') GTEST_SKIP() << "this file system has no unnamed files";
    EXPECT_EQ(contents(target), "old\n");
    EXPECT_EQ(dir.entries(), 1u);
}

// The replaced file's extended attributes and mode are the new file's, and a
// file we may not write is left alone. (Root may write any file: the last
// case needs another user.)
TEST(ReplaceFile, KeepsAttributesAndPermission)
{
    TempDir dir;
    const fs::path target = dir.path / "GRAPH.ME";
    std::ofstream(target) << "old\n";
    chmod(target.c_str(), 0640);
    if (setxattr(target.c_str(), "user.origin", "field notes", 11, 0) != 0)
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    ASSERT_EQ(replace_file(target.c_str(), "new\n", 4), 1);
    char value[32] = {};
    EXPECT_EQ(getxattr(target.c_str(), "user.origin", value, sizeof value), 11);
    EXPECT_STREQ(value, "field notes");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const passwd* nobody = nobody_when_root();
    if (nobody == nullptr) return;
    chmod(dir.path.c_str(), 0777);
    const fs::path write_only = dir.path / "PRINTER.OUT";
    std::ofstream(write_only) << "old\n";
    chmod(write_only.c_str(), 0200);
    chmod(target.c_str(), 0444);
    ASSERT_EQ(chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chown(write_only.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
        // A file we may write but not read is replaced all the same.
        if (replace_file(write_only.c_str(), "new\n", 4) != 1) _exit(5);
        errno = 0;
        int saved = replace_file(target.c_str(), "newer\n", 6);
        _exit(saved == 0 && errno == EACCES ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contents(target), "new\n");
    EXPECT_EQ(contents(write_only), "new\n");
    ASSERT_EQ(stat(write_only.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0200u);
    EXPECT_EQ(dir.entries(), 2u);
}

// After a save the program's own handlers are back in place.
TEST(ReplaceFile, HandlersRestoredAfterTheSave)
{
    TempDir dir;
    auto handler_of = [](int sig) {
        struct sigaction now;
        sigaction(sig, nullptr, &now);
        return now.sa_handler;
    };
    signal(SIGHUP, SIG_IGN);
    ASSERT_EQ(replace_file((dir.path / "a").c_str(), "x", 1), 1);
    EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
    EXPECT_EQ(handler_of(SIGTERM), SIG_DFL);
    allow_unnamed_files(false);
    PendingFile pending;
    ASSERT_TRUE(begin_replace((dir.path / "b").c_str(), pending));
    EXPECT_NE(handler_of(SIGTERM), SIG_DFL);
    abandon_replace(pending);
    EXPECT_EQ(handler_of(SIGTERM), SIG_DFL);
    allow_unnamed_files(true);
    signal(SIGHUP, SIG_DFL);
    EXPECT_EQ(dir.entries(dir.path), 1u);
}

// Root replacing another user's file leaves it theirs, with its mode.
TEST(ReplaceFile, RootKeepsTheOwner)
{
    const passwd* nobody = nobody_when_root();
    if (nobody == nullptr) GTEST_SKIP() << "needs root and the user nobody";
    TempDir dir;
    const fs::path target = dir.path / "GRAPH.ME";
    std::ofstream(target) << "old\n";
    ASSERT_EQ(chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(replace_file(target.c_str(), "new\n", 4), 1);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(contents(target), "new\n");

    const fs::path fresh = dir.path / "new.me";
    ASSERT_EQ(replace_file(fresh.c_str(), "x", 1), 1);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

}  // namespace
