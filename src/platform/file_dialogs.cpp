// The open and save file choosers: the interception point first, else a
// non-native QFileDialog (it works headless). Neither changes the current
// directory: the fixed relative names (treor.out, ito.out, %refine.out) stay
// in the folder that File > Open made current, and the few opens that need the
// chosen folder current set it themselves.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <string>

#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/qt_internal.h"
#include "platform/system.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace {

size_t lastSeparator(const std::string& s) { return s.find_last_of("/\\"); }

// The program's filter patterns to Qt's: "*.*" means every file, ";"
// separates patterns.
QString qtPattern(const std::string& pattern) {
    QString p = DecodeProgramText(pattern);
    p.replace(QLatin1Char(';'), QLatin1Char(' '));
    QStringList parts = p.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& part : parts)
        if (part == QLatin1String("*.*")) part = QStringLiteral("*");
    return parts.join(QLatin1Char(' '));
}

QString nameFilter(const FileFilter& f) {
    QString desc = DecodeProgramText(f.description);
    // Qt reads the patterns from the last parentheses of the filter text.
    int open = desc.lastIndexOf(QLatin1Char('('));
    if (open >= 0) desc = desc.left(open).trimmed();
    return desc + QStringLiteral(" (") + qtPattern(f.pattern) + QLatin1Char(')');
}

void takeResult(const std::string& path, FileDialogResult& result) {
    result.path = path;
    size_t sep = lastSeparator(path);
    result.title = sep == std::string::npos ? path : path.substr(sep + 1);
}

bool runFileDialog(bool save, const FileDialogRequest& request, FileDialogResult& result) {
    intercept::FileRequestRecord record{save, request.title, {}, request.initialDir, request.initialFile};
    for (const FileFilter& f : request.filters) record.filters.push_back(f.description + "|" + f.pattern);
    std::string answer;
    bool answered = false;
    if (intercept::internal::TakeFile(record, answer, answered)) {
        if (!answered || answer.empty()) return false;
        takeResult(answer, result);
        return true;
    }

    // The start folder: the request's, else the current one; an initial text
    // "folder*.ext" names a folder and a pattern, a bare name is proposed.
    std::string dir = DirExists(request.initialDir) ? request.initialDir : GetCurrentDir();
    std::string name = request.initialFile;
    QString pattern;
    size_t sep = lastSeparator(name);
    if (sep != std::string::npos) {
        std::string folder = name.substr(0, sep + 1);
        if (DirExists(folder)) dir = folder;
        name = name.substr(sep + 1);
    }
    if (name.find_first_of("*?") != std::string::npos) {
        pattern = qtPattern(name);
        name.clear();
    }

    QFileDialog dlg(internal::DialogParent(request.owner), DecodeProgramText(request.title), DecodeProgramText(dir));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dlg.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    QStringList filters;
    for (const FileFilter& f : request.filters) filters << nameFilter(f);
    // The initial pattern selects the filter that shows it, else a filter of its own.
    auto showsPattern = [&](const QString& f) {
        return f == pattern || f.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'));
    };
    if (!pattern.isEmpty() && std::none_of(filters.begin(), filters.end(), showsPattern)) filters.prepend(pattern);
    if (filters.isEmpty()) filters << QStringLiteral("*");
    dlg.setNameFilters(filters);
    if (!pattern.isEmpty())
        if (auto f = std::find_if(filters.begin(), filters.end(), showsPattern); f != filters.end())
            dlg.selectNameFilter(*f);
    if (!request.defaultExt.empty()) dlg.setDefaultSuffix(DecodeProgramText(request.defaultExt));
    if (!name.empty()) dlg.selectFile(DecodeProgramText(name));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    takeResult(EncodeProgramText(QDir::toNativeSeparators(dlg.selectedFiles().first())), result);
    return true;
}

}  // namespace

bool GetOpenFileName(const FileDialogRequest& request, FileDialogResult& result) {
    return runFileDialog(false, request, result);
}

bool GetSaveFileName(const FileDialogRequest& request, FileDialogResult& result) {
    return runFileDialog(true, request, result);
}

}  // namespace platform
