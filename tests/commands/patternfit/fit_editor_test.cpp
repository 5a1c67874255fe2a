// Edit peak fit and View Output: the remembered file or one chosen now, in
// the external editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "fit_fixture.h"
#include "commands/patternfit.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "support/paths.h"

namespace patternfittest {
namespace {

namespace fs = std::filesystem;
namespace pf = patternfit;
using namespace platform;

class FitEditor : public FitProgram {
protected:
    void SetUp() override {
        FitProgram::SetUp();
        dir = testsupport::scratchPath("morvane_fiteditor");
        fs::remove_all(dir);
        fs::create_directories(dir);
        savedDir = GetCurrentDir();
        // The remembered files outlive the start-value reset, as in the program.
        pf::FITFILE.clear();
        pf::FITOUTFILE.clear();
        pf::FITFILEPATH.clear();
        pf::FITOUTPATH.clear();
    }
    void TearDown() override {
        SetCurrentDir(savedDir);
        fs::remove_all(dir);
        FitProgram::TearDown();
    }
    // The next editor start: the file it was given.
    static std::string& edited() {
        static std::string file;
        return file;
    }
    static void answerEditor() {
        edited().clear();
        intercept::AnswerEditor([](const std::string& file) { edited() = file; });
    }
    fs::path dir;
    std::string savedDir;
};

TEST_F(FitEditor, ABlankNameAsksForTheFileAndRemembersIt) {
    struct Case {
        void (*command)();
        std::string* name;
        const char* title;
        const char* filter;
        const char* file;
    };
    const Case cases[] = {
        {commands::EditPatternFitFile, &pf::FITFILE, "Open Pattern Fit File", "Pattern Fit File (*.fit)|*.fit",
         "quartz.fit"},
        {commands::ViewFitOutputFile, &pf::FITOUTFILE, "Open Fit Output File", "Pattern Fit File (*.out)|*.out",
         "run.out"},
    };
    for (const Case& c : cases) {
        *c.name = "";
        core::DIR = "/nowhere/";
        intercept::AnswerOpenFile((dir / c.file).string());
        answerEditor();
        c.command();
        // By its full path: the chooser leaves the current directory alone.
        EXPECT_EQ(edited(), (dir / c.file).string());
        EXPECT_EQ(*c.name, c.file);
        EXPECT_EQ(core::DIR, dir.string() + "/");
        const auto& request = intercept::FileRequests().back();
        EXPECT_EQ(request.title, c.title);
        EXPECT_EQ(request.filters, (std::vector<std::string>{c.filter, "All Files (*.*)|*.*"}));
        // Afterwards no dialog: the remembered name.
        const std::size_t asked = intercept::FileRequests().size();
        answerEditor();
        c.command();
        EXPECT_EQ(edited(), (dir / c.file).string());
        EXPECT_EQ(intercept::FileRequests().size(), asked);
    }
}

TEST_F(FitEditor, ACancelShowsTheBoxAndStartsNothing) {
    for (void (*command)() : {commands::EditPatternFitFile, commands::ViewFitOutputFile}) {
        pf::FITFILE = pf::FITOUTFILE = "";
        core::DIR = "/kept/";
        intercept::AnswerOpenFile("");
        intercept::AnswerBox(IDOK);
        command();  // an editor start would fail the test: none is answered
        EXPECT_EQ(pf::FITFILE, "");
        EXPECT_EQ(pf::FITOUTFILE, "");
        EXPECT_EQ(core::DIR, "/kept/");
    }
    ASSERT_EQ(intercept::Boxes().size(), 2u);
    for (const auto& b : intercept::Boxes())
        EXPECT_EQ(b.caption + ": " + b.text, "File Error: Invalid file selection");
}

// A fit file saved into another folder than the current one: the editor
// gets the file that was written, not a name in the current directory.
TEST_F(FitEditor, ASavedFitFileOpensWhereItWasSaved) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere / "saved");
    ASSERT_TRUE(SetCurrentDir(elsewhere.string()));
    peaks::NPEAKS = 1;
    peaks::PEAKS(1, 1) = 25.0f;
    core::FILEBASE = "quartz";
    intercept::AnswerSaveFile((elsewhere / "saved" / "quartz.fit").string());
    commands::SavePatternFitFile();
    ASSERT_TRUE(fs::exists(elsewhere / "saved" / "quartz.fit"));
    EXPECT_EQ(GetCurrentDir(), elsewhere.string());
    answerEditor();
    commands::EditPatternFitFile();
    EXPECT_EQ(edited(), (elsewhere / "saved" / "quartz.fit").string());
}

TEST_F(FitEditor, TheRefinementLogOpensWithoutADialog) {
    pf::FITOUTFILE = "%refine.out";
    answerEditor();
    commands::ViewFitOutputFile();
    EXPECT_EQ(edited(), "%refine.out");
    EXPECT_TRUE(intercept::FileRequests().empty());
}

// A real editor program: it is started with the bare name as its one
// argument, in the current directory, and waited for.
TEST_F(FitEditor, TheEditorGetsTheBareNameInTheCurrentDirectory) {
    const fs::path script = dir / "edit tool.sh";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s|' \"$#\" \"$1\" > args.txt\n[ -f \"$1\" ] && echo found >> args.txt\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    { std::ofstream(dir / "quartz.fit") << "LATT         16    5\n"; }
    ASSERT_TRUE(SetCurrentDir(dir.string()));
    core::EDITOR = script.string();
    pf::FITFILE = "quartz.fit";
    intercept::Off();
    commands::EditPatternFitFile();
    intercept::On();
    std::ifstream in(dir / "args.txt");
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "1|quartz.fit|found\n");
}

}  // namespace
}  // namespace patternfittest
