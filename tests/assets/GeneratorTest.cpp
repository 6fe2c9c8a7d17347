// The committed pictures are what the generator makes, and the program holds exactly them.
#include "assets/Assets.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened is reported but does not stop the caller, which then gets an empty
// array; ASSERT_TRUE would not compile in a function that returns a value.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Both tests walk this table, so a picture without a row here is compared by neither.
const struct {
    const char* file;
    QByteArray (*embedded)();
} kAssets[] = {
    {"background.jpg", assets::BackgroundPicture},
    {"title_banner.jpg", assets::TitleBanner},
    {"board.jpg", assets::BoardPicture},
    {"program_icon.bmp", assets::ProgramIcon},
    {"background@2x.jpg", assets::BackgroundPicture2x},
    {"title_banner@2x.jpg", assets::TitleBanner2x},
    {"board@2x.jpg", assets::BoardPicture2x},
    {"program_icon@1.5x.bmp", assets::ProgramIcon1_5x},
    {"program_icon@2x.bmp", assets::ProgramIcon2x},
};

} // namespace

TEST(AssetGenerator, MakesExactlyTheCommittedFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess generator;
    // The generator writes into the temporary folder, so the committed files stay untouched for
    // the comparison.
    generator.start(QStringLiteral(LETTRINO_MAKE_ASSETS), {folder.path()});
    ASSERT_TRUE(generator.waitForFinished(300000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    for (const auto& a : kAssets) {
        SCOPED_TRACE(a.file);
        const QByteArray made = ReadAll(folder.filePath(a.file));
        const QByteArray committed = ReadAll(QStringLiteral(LETTRINO_ASSET_DIR "/") + a.file);
        // Without this, two files that both read as empty would count as equal.
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(made.size(), committed.size());
        EXPECT_TRUE(made == committed) << "run tools/lettrino_make_assets into assets/ and commit";
    }
}

TEST(AssetGenerator, TheProgramEmbedsTheCommittedFiles)
{
    for (const auto& a : kAssets) {
        SCOPED_TRACE(a.file);
        // Compares with the file as it is when the test runs, so a program built before the last
        // change to a picture fails here.
        EXPECT_TRUE(a.embedded() == ReadAll(QStringLiteral(LETTRINO_ASSET_DIR "/") + a.file));
    }
}
