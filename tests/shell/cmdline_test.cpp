// The command line: quoted and unquoted paths, options by prefix ignoring
// case in their "-" and "/" forms, and the joining of program arguments.
#include "shell_fixture.h"

#include <cstring>

#include "model/term.h"
#include "shell/cmdline.h"
#include "shell/settings.h"

namespace {

// Feeds command lines to parse_cmdline and checks the globals and environment variables it sets:
// the file names, the option flags, DBG and the hosted account. These outlive a call, so reset
// puts them back before and after each test and between the rows of a table. The last test works
// the other way too, joining program arguments with cmdline_from_args and parsing the line it
// made.
class CommandLine : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        set_env("DBG", nullptr);
        set_env("CAMEYO_VIRTUALAPP", nullptr);
        reset();
    }
    void TearDown() override {
        reset();
        ScratchTest::TearDown();
    }
    static void reset() {
        cmd_file_count = 0;
        for (auto &f : cmd_files) f[0] = 0;
        ofa_account[0] = 0;
        oplog_on = setup_opt = local_opt = 0;
        dbg_env[0] = 0;
        // An -ofa option with an account turns file locking off, so it has to be turned on again
        // here.
        settings.file_locking = 1;
    }
    static std::string env(const char *name) {
        // An unset variable gives a null pointer, from which no std::string may be made; the text
        // in its place also tells unset from empty.
        const char *v = plat_getenv(name);
        return v ? v : "(unset)";
    }
};

TEST_F(CommandLine, PathsAndTheDbgOption) {
    // The rows also show that only two files are kept (the third quoted name is dropped), that a
    // path may begin with "/" without being taken for an option, that a DBG value is put in
    // capitals, and that a missing closing quote is accepted.
    const struct {
        const char *line;
        int count;
        const char *first, *second, *dbg;
    } cases[] = {
        // A quoted path with blanks, then the option: the quotes go, the case stays.
        {"\"/home/Ann/My Sched.sch\" -dbg=1", 1, "/home/Ann/My Sched.sch", "", "1"},
        {"'/home/Ann/My Sched.sch' -dbg=1", 1, "/home/Ann/My Sched.sch", "", "1"},
        // Unquoted, the path runs to the end of the line, option text included.
        {"my sched.sch -dbg=1", 1, "my sched.sch -dbg=1", "", "(unset)"},
        {"  'a b.sch'   \"c d.sch\" 'e.sch'", 2, "a b.sch", "c d.sch", "(unset)"},
        {"-dbg=7 /home/u/x y.sch", 1, "/home/u/x y.sch", "", "7"},
        {"'\"q.sch\"'", 1, "q.sch", "", "(unset)"},
        {"/DBG=yes", 0, "", "", "YES"},
        {"-Dbg=2 'z.sch", 1, "z.sch", "", "2"},
        {"''  -dbg", 0, "", "", "(unset)"},
        {"", 0, "", "", "(unset)"},
    };
    for (const auto &c : cases) {
        reset();
        // reset does not touch the environment, so DBG is removed here for the next row.
        plat_setenv("DBG", nullptr);
        parse_cmdline(c.line);
        EXPECT_EQ(cmd_file_count, c.count) << c.line;
        EXPECT_STREQ(cmd_files[0], c.count > 0 ? c.first : "") << c.line;
        EXPECT_STREQ(cmd_files[1], c.count > 1 ? c.second : "") << c.line;
        EXPECT_EQ(env("DBG"), c.dbg) << c.line;
    }
    plat_setenv("DBG", "5");
    // An empty value removes the variable, though dbg_env still holds the text "DBG=".
    parse_cmdline("-dbg=");
    EXPECT_EQ(env("DBG"), "(unset)");
    EXPECT_STREQ(dbg_env, "DBG=");
}

TEST_F(CommandLine, OptionsMatchByPrefixIgnoringCaseInBothForms) {
    // The line must hold the option's whole name but may go on after it: "-SetUpNow" counts as
    // setup, "-set" does not. An unknown option is passed over and the ones after it are still
    // read.
    const struct {
        const char *line;
        int setup, local;
    } cases[] = {
        {"-setup", 1, 0}, {"/SETUP", 1, 0}, {"-SetUpNow", 1, 0}, {"-set", 0, 0},
        {"-lcl", 0, 1},   {"/Lcl", 0, 1},   {"-lc", 0, 0},       {"-nosuch -lcl /setup", 1, 1},
    };
    for (const auto &c : cases) {
        reset();
        parse_cmdline(c.line);
        EXPECT_EQ(setup_opt, c.setup) << c.line;
        EXPECT_EQ(local_opt, c.local) << c.line;
        EXPECT_EQ(cmd_file_count, 0) << c.line;
    }
}

TEST_F(CommandLine, OfaRunsHostedWithAnAccount) {
    parse_cmdline("-ofa");
    EXPECT_EQ(env("CAMEYO_VIRTUALAPP"), "Pemb");
    EXPECT_STREQ(ofa_account, "");
    EXPECT_EQ(settings.file_locking, 1);

    reset();
    plat_setenv("CAMEYO_VIRTUALAPP", "Other");
    // A decimal number in square or curly brackets stands for the character with that code: [046]
    // is a full stop and {9} a tab.
    parse_cmdline("/OFA=Dr[046]Who{9}x");
    EXPECT_EQ(env("CAMEYO_VIRTUALAPP"), "Other"); // already hosted: left alone
    EXPECT_STREQ(ofa_account, "Dr.Who\tx");
    EXPECT_EQ(settings.file_locking, 0);
    EXPECT_EQ(oplog_on, 0);

    reset();
    set_env("HOME", dir.c_str()); // the forced log lands in the scratch folder
    parse_cmdline("-ofa=ZQ");
    EXPECT_EQ(oplog_on, 1);
    EXPECT_NE(std::string(term_ring_line(0)).find("oplogfi in check_parms / -ofa=ZQ"), std::string::npos);
    // The log forced on by this account is closed before the scratch folder is given up.
    close_dbgf();
}

TEST_F(CommandLine, OnlyTheFirst210CharactersAreRead) {
    // Two quotes, 200 letters and ".sch" make 206 characters, so the limit of 210 leaves only "
    // -se" of the option, too little to match.
    std::string line = "'" + std::string(200, 'a') + ".sch' -setup";
    parse_cmdline(line.c_str());
    EXPECT_EQ(setup_opt, 0);
    EXPECT_EQ(cmd_file_count, 1);
    EXPECT_EQ(strlen(cmd_files[0]), 204u);
    reset();
    std::string quoted_to_end = "\"" + std::string(400, 'b');
    parse_cmdline(quoted_to_end.c_str());
    // Of the 210 characters read one is the opening quote, which leaves 209 for the name.
    EXPECT_EQ(strlen(cmd_files[0]), 209u);
}

TEST_F(CommandLine, ProgramArgumentsJoinIntoALineThatReadsBackTheSame) {
    const char *args[] = {"/home/Ann/My Sched.sch", "-dbg=1", "/setup", "it's here.sch"};
    char line[300];
    // Only arguments that need it are quoted. The one with an apostrophe gets double quotes, and
    // the one with double quotes, further down, gets single ones.
    cmdline_from_args(4, args, line, sizeof line);
    EXPECT_STREQ(line, "\"/home/Ann/My Sched.sch\" -dbg=1 /setup \"it's here.sch\"");
    parse_cmdline(line);
    EXPECT_EQ(cmd_file_count, 2);
    EXPECT_STREQ(cmd_files[0], "/home/Ann/My Sched.sch");
    EXPECT_STREQ(cmd_files[1], "it's here.sch");
    EXPECT_EQ(setup_opt, 1);
    EXPECT_EQ(env("DBG"), "1");

    const char *quote[] = {"a \"b\".sch"};
    cmdline_from_args(1, quote, line, sizeof line);
    EXPECT_STREQ(line, "'a \"b\".sch'");
    char small[12];
    // "-dbg=1" takes 6 of the 12 bytes. A blank and "/setup" would need 7 more and the closing
    // zero, so that argument is left out whole and not cut.
    EXPECT_EQ(cmdline_from_args(2, args + 1, small, sizeof small), 6);
    EXPECT_STREQ(small, "-dbg=1");
}

} // namespace
