// Runs a fuzz target over every file of the folders or files given, without
// libFuzzer, so that ctest replays the corpora (and every input that once
// failed) through the readers in each build, sanitised or not.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize);

namespace {
bool Replay(const QString& APath) {
    QFile File(APath);
    if (!File.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(APath));
        return false;
    }
    const QByteArray Bytes = File.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.constData()), std::size_t(Bytes.size()));
    return true;
}
} // namespace

int main(int argc, char** argv) {
    int Inputs = 0;
    for (int I = 1; I < argc; ++I) {
        const QString Path = QString::fromLocal8Bit(argv[I]);
        if (!QFileInfo(Path).isDir()) {
            if (!Replay(Path))
                return 1;
            ++Inputs;
            continue;
        }
        QDirIterator Files(Path, QDir::Files, QDirIterator::Subdirectories);
        while (Files.hasNext()) {
            if (!Replay(Files.next()))
                return 1;
            ++Inputs;
        }
    }
    std::printf("%d inputs replayed\n", Inputs);
    return Inputs > 0 ? 0 : 1;
}
