// Files, folders, local time and the external editor.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/intercept.h"
#include "platform/qt_internal.h"
#include "platform/system.h"
#include "platform/text_codec.h"
#include "platform/window_record.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

int lastError = 0;

bool fail(const std::error_code& ec, int fallback) {
    lastError = ec ? ec.value() : fallback;
    return false;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The built-in text editor, for an editor command that names no program on
// this machine: the file in a plain-text field, Save writes it back (with the
// line ends and the encoding it came with), Close ends the editor. Modal: the
// program waits, as for an external editor.
// Lines end as the program's readers take them: CR LF, a lone CR (older
// instrument software) or LF. A file with any CR LF is written back with
// CR LF, one whose line ends are all lone CRs with CR, any other with LF.
void runBuiltInEditor(const std::string& file) {
    std::string bytes;
    readFile(file, bytes);
    const bool crlf = bytes.find("\r\n") != std::string::npos;
    const bool cr = !crlf && bytes.find('\r') != std::string::npos && bytes.find('\n') == std::string::npos;
    QString text = DecodeProgramText(bytes);
    bool utf8 = EncodeProgramText(text) == bytes;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QDialog dlg(internal::DialogParent(0));
    dlg.setWindowTitle(DecodeProgramText(file));
    auto* edit = new QPlainTextEdit(&dlg);
    edit->setPlainText(text);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    edit->setFont(mono);
    auto* save = new QPushButton(QStringLiteral("&Save"), &dlg);
    auto* close = new QPushButton(QStringLiteral("&Close"), &dlg);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    dlg.resize(720, 520);
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    QObject::connect(save, &QPushButton::clicked, &dlg, [&] {
        QString s = edit->toPlainText();
        if (crlf) s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        else if (cr) s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        std::string out = utf8 ? EncodeProgramText(s) : EncodeProgramTextAnsi(s);
        // Through a temporary file that replaces the old one only when all
        // of it was written: a failed save keeps the file as it was.
        QSaveFile f(QFile::decodeName(QByteArray::fromStdString(file)));
        const bool written = f.open(QIODevice::WriteOnly) &&
                             f.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size()) &&
                             f.commit();
        if (!written) QMessageBox::warning(&dlg, QStringLiteral("Editor"), QStringLiteral("Cannot write the file."));
        else edit->document()->setModified(false);
    });
    dlg.exec();
}

}  // namespace

std::string GetCurrentDir() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    if (ec) {
        lastError = ec.value();
        return {};
    }
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string HomeDir() {
    std::string s = QFile::encodeName(QDir::toNativeSeparators(QDir::homePath())).toStdString();
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

bool SetCurrentDir(const std::string& dir) {
    if (dir.empty()) return fail({}, ENOENT);
    std::error_code ec;
    fs::current_path(dir, ec);
    return ec ? fail(ec, 0) : true;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool DirExists(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec);
}

bool CopyFileTo(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return fail(ec, ENOENT);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return ec ? fail(ec, 0) : true;
}

bool DeleteFileAt(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::is_directory(path, ec)) return fail(ec, path.empty() ? ENOENT : EISDIR);
    bool removed = fs::remove(path, ec);
    return removed ? true : fail(ec, ENOENT);
}

int LastFileError() { return lastError; }

LocalTime GetLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

bool RunEditor(const std::string& program, const std::string& file) {
    std::function<void(const std::string&)> action;
    bool answered = false;
    if (intercept::internal::TakeEditor(action, answered)) {
        if (!answered) return false;
        if (action) action(file);
        return true;
    }
    QFileInfo exe(DecodeProgramText(program));
    if (!program.empty() && exe.isFile() && exe.isExecutable()) {
        // The program and the file as its one argument, never a shell; the
        // program waits, handling no messages meanwhile.
        QProcess process;
        process.start(exe.filePath(), {DecodeProgramText(file)});
        if (!process.waitForStarted(-1)) return false;
        process.waitForFinished(-1);
        return true;
    }
    runBuiltInEditor(file);
    return true;
}

}  // namespace platform
