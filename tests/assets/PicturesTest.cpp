// The built-in pictures and icon, decoded as the window decodes them.
#include "assets/Assets.h"
#include "board/BoardGrid.h"
#include "platform/controls/Jpeg.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// What a JPEG file's own markers say about it, read without libjpeg.
struct JpegFacts {
    bool jfif = false;
    int frameMarker = 0; // 0xC0 is a baseline frame
    int precision = 0;
    int width = 0;
    int height = 0;
    int components = 0;
};

// Walks the header segments from the start marker to the first frame header and returns there.
// Input that lacks the start marker or a frame header leaves frameMarker at 0, so the test's
// comparison with 0xC0 fails.
JpegFacts ReadMarkers(const QByteArray& bytes)
{
    JpegFacts facts;
    // Reads past the end give 0, so a short header needs no bounds checks below. The unsigned cast
    // matters where char is signed: 0xFF would otherwise compare as -1.
    auto byte = [&](qsizetype i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
    if (byte(0) != 0xFF || byte(1) != 0xD8)
        return facts;
    qsizetype at = 2;
    // A segment is 0xFF, a marker byte and a big-endian length; the walk stops where fewer than
    // these four bytes remain or no marker stands.
    while (at + 4 <= bytes.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        const int length = byte(at + 2) << 8 | byte(at + 3);
        // JFIF requires its segment directly behind the start marker, hence offset 2. The length
        // of 5 takes in the zero byte that ends the identifier.
        if (marker == 0xE0 && at == 2 && bytes.mid(at + 4, 5) == QByteArray("JFIF", 5))
            facts.jfif = true;
        // Start-of-frame markers fill 0xC0 to 0xCF except three: 0xC4 defines Huffman tables, 0xC8
        // is reserved and 0xCC sets arithmetic conditioning.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            facts.frameMarker = marker;
            facts.precision = byte(at + 4);
            // The height comes before the width. A width of 595 is stored as 0x02 0x53, which is 2
            // * 256 + 83.
            facts.height = byte(at + 5) << 8 | byte(at + 6);
            facts.width = byte(at + 7) << 8 | byte(at + 8);
            facts.components = byte(at + 9);
            return facts;
        }
        // The length counts its own two bytes but not the marker's two: a segment of length 16 at
        // offset 2 leads on to offset 20.
        at += 2 + length;
    }
    return facts;
}

struct PictureCase {
    const char* name;
    // Holds the function rather than its result, so the picture is fetched when the test runs, not
    // during static initialisation.
    std::function<QByteArray()> bytes;
    int width;
    int height;
};

const PictureCase kPictures[] = {
    {"background", assets::BackgroundPicture, 666, 428},
    {"title banner", assets::TitleBanner, 606, 64},
    {"board", assets::BoardPicture, 595, 319},
};

// The largest difference in any one colour channel, alpha ignored: (221, 221, 221) against (223,
// 220, 221) gives 2.
int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The board and the banner are stored at full quality without chroma subsampling; JPEG then
// moves no sample of their flat areas and hard edges by more than this (1 and 3 measured).
constexpr int kTolerance = 3;

} // namespace

// Holds the sizes in the file's own header and those of the decoded image against the same table,
// so a decode at reduced scale fails even when the file is right.
TEST(Pictures, AreBaselineJfifWithThreeEightBitComponentsAtTheirSizes)
{
    for (const PictureCase& p : kPictures) {
        SCOPED_TRACE(p.name);
        const QByteArray bytes = p.bytes();
        const JpegFacts facts = ReadMarkers(bytes);
        EXPECT_TRUE(facts.jfif);
        EXPECT_EQ(facts.frameMarker, 0xC0);
        EXPECT_EQ(facts.precision, 8);
        EXPECT_EQ(facts.components, 3);
        EXPECT_EQ(facts.width, p.width);
        EXPECT_EQ(facts.height, p.height);

        const QImage image = DecodeJpeg(bytes);
        EXPECT_EQ(image.size(), QSize(p.width, p.height));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
    }
}

// Decodes the board once for the whole suite. The tests share board_ and only read it, so their
// order does not matter.
class BoardPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { board_ = new QImage(DecodeJpeg(assets::BoardPicture())); }
    static void TearDownTestSuite() { delete board_; }

    // Where the grey and white squares meet along one line through the checkerboard.
    static std::vector<int> Edges(bool alongRow, int at)
    {
        // The list starts with 0 and ends with the length, so n squares give n + 1 entries and
        // neighbouring entries differ by a square's size.
        std::vector<int> edges{0};
        // A row spans the full width of 595, but a column stops after 277 pixels, where the
        // checkerboard ends and the black line begins.
        const int length = alongRow ? 595 : 277;
        // 238 is halfway between the grey 221 and the white 255, so small JPEG deviations cannot
        // fake an edge. Red alone will do, as both colours have equal channels.
        auto grey = [&](int i) { return qRed(alongRow ? board_->pixel(i, at) : board_->pixel(at, i)) < 238; };
        for (int i = 1; i < length; ++i)
            if (grey(i) != grey(i - 1))
                edges.push_back(i);
        edges.push_back(length);
        return edges;
    }

    static QImage* board_;
};

QImage* BoardPicture::board_ = nullptr;

TEST_F(BoardPicture, HasFifteenBySevenSquaresOfThirtySevenToFortyOnePixels)
{
    // Row 20 and column 18 run through the first squares, well away from a border, where the
    // colours could not be told apart reliably.
    const std::vector<int> columns = Edges(true, 20);
    const std::vector<int> rows = Edges(false, 18);
    ASSERT_EQ(columns.size(), 16u);
    ASSERT_EQ(rows.size(), 8u);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        EXPECT_GE(columns[i] - columns[i - 1], 37) << "column " << i - 1;
        EXPECT_LE(columns[i] - columns[i - 1], 41) << "column " << i - 1;
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GE(rows[i] - rows[i - 1], 37) << "row " << i - 1;
        EXPECT_LE(rows[i] - rows[i - 1], 41) << "row " << i - 1;
    }
}

TEST_F(BoardPicture, ItsSquaresMeetWhereTheSharedGridThatNamesThemSays)
{
    // Running sums turn sizes into borders: widths of 40 and 39 would give 0, 40, 79. The leading
    // 0 also gives back() a value in the first round.
    std::vector<int> columns{0}, rows{0};
    for (int width : board_grid::kColumnWidths)
        columns.push_back(columns.back() + width);
    for (int height : board_grid::kRowHeights)
        rows.push_back(rows.back() + height);
    EXPECT_EQ(Edges(true, 20), columns);
    EXPECT_EQ(Edges(false, 18), rows);
    EXPECT_EQ(columns.back(), board_grid::kWidth);
    EXPECT_EQ(rows.back(), board_grid::kCheckerboardHeight);
    EXPECT_EQ(board_->size(), QSize(board_grid::kWidth, board_grid::kHeight));
}

TEST_F(BoardPicture, EveryPixelIsWhereTheLayoutPutsIt)
{
    const std::vector<int> columns = Edges(true, 20);
    const std::vector<int> rows = Edges(false, 18);
    ASSERT_EQ(columns.size(), 16u);
    ASSERT_EQ(rows.size(), 8u);
    const QRgb grey = qRgb(221, 221, 221);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // Finds the square that holds v, counted from 0. A border belongs to the square it opens: with
    // edges 0, 40, 80, v = 39 gives 0 and v = 40 gives 1.
    auto index = [](const std::vector<int>& edges, int v) {
        return static_cast<int>(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin()) - 1;
    };
    // The bands are tested from top to bottom, each relying on the earlier returns: checkerboard
    // to row 276, black line in rows 277 and 278, then the strip below with its black bars and
    // grey fields on white.
    auto expected = [&](int x, int y) {
        if (y <= 276)
            return (index(columns, x) + index(rows, y)) % 2 == 0 ? grey : white; // top-left grey
        if (y <= 278)
            return black;
        if ((x >= 74 && x <= 76) || (x >= 554 && x <= 556))
            return black;
        if ((x >= 37 && x <= 73) || (x >= 276 && x <= 316))
            return grey;
        return white;
    };
    int worst = 0;
    for (int y = 0; y < 319; ++y)
        for (int x = 0; x < 595; ++x) {
            const int d = Distance(board_->pixel(x, y), expected(x, y));
            worst = std::max(worst, d);
            ASSERT_LE(d, kTolerance) << "at " << x << ", " << y;
        }
    // Reached only when every pixel passed, so the recorded value is at most kTolerance.
    RecordProperty("worst_deviation", worst);
}

TEST(TitleBanner, HasADarkRuleAndFrameAroundAWhitePanel)
{
    const QImage banner = DecodeJpeg(assets::TitleBanner());
    ASSERT_EQ(banner.size(), QSize(606, 64));
    auto dark = [](QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) <= 60; };
    for (int y = 28; y < 64; ++y)
        for (int x = 0; x < 606; ++x) {
            // The panel leaves two dark pixels on each side: columns 0, 1, 604 and 605, and rows
            // 28, 29, 62 and 63.
            const bool panel = x >= 2 && x <= 603 && y >= 30 && y <= 61;
            if (panel)
                ASSERT_LE(Distance(banner.pixel(x, y), qRgb(255, 255, 255)), kTolerance) << "at " << x << ", " << y;
            else
                ASSERT_TRUE(dark(banner.pixel(x, y))) << "at " << x << ", " << y;
        }
}

TEST(TitleBanner, BearsThePinkTitleOnItsPhotographicStrip)
{
    const QImage banner = DecodeJpeg(assets::TitleBanner());
    int pink = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 606; ++x) {
            const QRgb c = banner.pixel(x, y);
            colours.insert(c);
            // Strong red with weaker green and raised blue counts as pink; the limits on x keep
            // the strip's ends out of the count.
            if (qRed(c) > 200 && qGreen(c) < 150 && qBlue(c) > 120 && x > 100 && x < 500)
                ++pink;
        }
    EXPECT_GT(pink, 400) << "the title's capitals";
    // The strip has 606 * 28 = 16968 pixels, so nearly a quarter of them must bring a colour of
    // their own.
    EXPECT_GT(colours.size(), 4000) << "a photograph, not flat colour";
}

TEST(BackgroundPicture, ShowsAPhotographInItsVisiblePart)
{
    const QImage background = DecodeJpeg(assets::BackgroundPicture());
    // Only the top-left 658 × 394 is ever shown; a photograph has grain and many colours.
    QSet<QRgb> colours;
    long long roughness = 0;
    for (int y = 0; y < 394; ++y)
        for (int x = 1; x < 658; ++x) {
            colours.insert(background.pixel(x, y));
            roughness += Distance(background.pixel(x, y), background.pixel(x - 1, y));
        }
    EXPECT_GT(colours.size(), 40000);
    // 657 pairs in each of 394 rows make 258858 differences; their mean must exceed 2, which a
    // flat or smoothly shaded picture would miss.
    EXPECT_GT(roughness / (657.0 * 394.0), 2.0) << "grain";
}

TEST(ProgramIcon, IsAnOpaqueSixteenColourPictureOfFourSilverSquaresInARoundedFrame)
{
    const QImage icon = QImage::fromData(assets::ProgramIcon());
    ASSERT_FALSE(icon.isNull());
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 16);
    EXPECT_FALSE(icon.hasAlphaChannel());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 255) << "at " << x << ", " << y;

    // The outline lies at 0 and 30, not 31, which puts the design's centre at 15 and the squares'
    // centres 8 pixels from it.
    const struct {
        int x, y;
        QRgb colour;
        const char* what;
    } samples[] = {
        {0, 0, qRgb(255, 255, 255), "outside the rounded corner"},
        {31, 31, qRgb(255, 255, 255), "outside the rounded corner"},
        {15, 15, qRgb(255, 255, 255), "the centre"},
        {15, 0, qRgb(0, 0, 0), "the outline"},
        {0, 15, qRgb(0, 0, 0), "the outline"},
        {30, 15, qRgb(0, 0, 0), "the outline"},
        {15, 30, qRgb(0, 0, 0), "the outline"},
        {15, 7, qRgb(192, 192, 192), "the square above"},
        {7, 15, qRgb(192, 192, 192), "the square on the left"},
        {23, 15, qRgb(192, 192, 192), "the square on the right"},
        {15, 23, qRgb(192, 192, 192), "the square below"},
    };
    for (const auto& s : samples)
        EXPECT_EQ(icon.pixel(s.x, s.y), s.colour) << s.what << " at " << s.x << ", " << s.y;

    // The four squares are seven pixels on a side.
    auto silverRun = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (icon.pixel(x + n * dx, y + n * dy) == qRgb(192, 192, 192))
            ++n;
        return n;
    };
    EXPECT_EQ(silverRun(12, 7, 1, 0), 7);
    EXPECT_EQ(silverRun(15, 4, 0, 1), 7);

    const QIcon windowIcon(QPixmap::fromImage(icon));
    EXPECT_FALSE(windowIcon.isNull());
}
