// The grid's geometry without a window: which cell a point falls in, far-off and NaN points
// included, and where cells, texts, separators and the past-end area stand.
#include "editor/grid_geometry.h"

#include <QTest>

#include <limits>

// Qt Test carries column values as meta types, so a GridRect column needs this declaration, placed
// ahead of the addColumn calls that use it.
Q_DECLARE_METATYPE(GridRect)

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

} // namespace

// Qt Test pairs each slot with the slot of the same name plus "_data" and runs it once per row, so
// renaming one means renaming the other.
class GridGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // The pitch is 28 by 24 pixels. The expected cell is the floor of x / 28 and y / 24, limited
    // to 1000000 either way.
    void cellAtPoint_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");

        QTest::newRow("origin") << 0.0F << 0.0F << 0 << 0;
        QTest::newRow("last pixel of the first pitch") << 27.99F << 23.99F << 0 << 0;
        QTest::newRow("separator pixels belong to the cell left and above")
            << 27.0F << 23.0F << 0 << 0;
        QTest::newRow("next pitch") << 28.0F << 24.0F << 1 << 1;
        // 444 / 28 is 15.86 and 164 / 24 is 6.83, so both floor to the last column and row.
        QTest::newRow("column 15, effects row") << 444.0F << 164.0F << 15 << 6;
        QTest::newRow("right of column 15") << 448.0F << 10.0F << 16 << 0;
        QTest::newRow("below the effects row") << 10.0F << 168.0F << 0 << 7;
        // Rounding toward zero would give cell 0,0 here, and points outside the grid would pass
        // for its first column and row.
        QTest::newRow("just left and above") << -0.01F << -0.01F << -1 << -1;
        QTest::newRow("one pitch left and above") << -28.0F << -24.0F << -1 << -1;
        // -28.01 / 28 is just under -1 and floors to -2, while exactly -28 still belongs to column
        // -1.
        QTest::newRow("past one pitch left") << -28.01F << -24.01F << -2 << -2;
        QTest::newRow("at the upper clamp") << 28e6F << 24e6F << 1000000 << 1000000;
        QTest::newRow("past the upper clamp") << 3e7F << 3e7F << 1000000 << 1000000;
        QTest::newRow("at the lower clamp") << -28e6F << -24e6F << -1000000 << -1000000;
        // Converting a float beyond int's range to int is undefined in C++, so the limit has to
        // apply before the conversion.
        QTest::newRow("huge") << 1e30F << -1e30F << 1000000 << -1000000;
        QTest::newRow("largest float")
            << std::numeric_limits<float>::max() << std::numeric_limits<float>::lowest() << 1000000
            << -1000000;
        QTest::newRow("infinities") << kInf << -kInf << 1000000 << -1000000;
        QTest::newRow("NaN") << kNaN << kNaN << -1000000 << -1000000;
        // Each axis is judged alone: a NaN x goes to the lower limit while y = 30 still gives row
        // 1.
        QTest::newRow("NaN x only") << kNaN << 30.0F << -1000000 << 1;
    }

    void cellAtPoint()
    {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(int, column);
        QFETCH(int, row);
        const GridCell cell = GridCellAt(x, y);
        QCOMPARE(cell.column, column);
        QCOMPARE(cell.row, row);
    }

    void rectangles_data()
    {
        QTest::addColumn<GridRect>("rect");
        QTest::addColumn<GridRect>("expected");

        // Left, top, width, height; both corner pixels included.
        QTest::newRow("cell 0,0") << GridCellRect(0, 0) << GridRect { 0, 0, 26, 22 };
        QTest::newRow("cell 15 on the effects row")
            << GridCellRect(15, 6) << GridRect { 420, 144, 26, 22 };
        QTest::newRow("cell 3 on track 5") << GridCellRect(3, 4) << GridRect { 84, 96, 26, 22 };
        // Rectangles are not clamped to the grid: column -1 starts at -28 and row 7 at 7 * 24 =
        // 168.
        QTest::newRow("cell outside the grid")
            << GridCellRect(-1, 7) << GridRect { -28, 168, 26, 22 };
        // The index names the column to the right of the separator: 1 * 28 - 2 = 26, the two
        // pixels that the 26-pixel interior of column 0 leaves over.
        QTest::newRow("separator right of column 0")
            << GridColumnSeparator(1) << GridRect { 26, -2, 2, 168 };
        QTest::newRow("separator right of column 14")
            << GridColumnSeparator(15) << GridRect { 418, -2, 2, 168 };
        QTest::newRow("separator below track 1")
            << GridRowSeparator(1) << GridRect { -2, 22, 450, 2 };
        QTest::newRow("separator below track 6")
            << GridRowSeparator(6) << GridRect { -2, 142, 450, 2 };
        // The area reaches from the column's left edge to 16 * 28 = 448, so column 1 leaves 420
        // pixels and column 15 a single pitch of 28.
        QTest::newRow("past the end from column 1")
            << GridPastEnd(1) << GridRect { 28, -2, 420, 168 };
        QTest::newRow("past the end from column 15")
            << GridPastEnd(15) << GridRect { 420, -2, 28, 168 };
    }

    void rectangles()
    {
        QFETCH(GridRect, rect);
        QFETCH(GridRect, expected);
        // Comparing field by field makes a failure name the field and print both numbers.
        QCOMPARE(rect.x, expected.x);
        QCOMPARE(rect.y, expected.y);
        QCOMPARE(rect.width, expected.width);
        QCOMPARE(rect.height, expected.height);
    }

    void cellTextStartsTwoPixelsIn()
    {
        QVERIFY(GridCellTextOrigin(0, 0) == (GridPoint { 2, 0 }));
        // 3 * 28 + 2 = 86 and 2 * 24 = 48: the inset is horizontal only. The parentheses around
        // GridPoint keep the comma in its braces from splitting the macro argument.
        QVERIFY(GridCellTextOrigin(3, 2) == (GridPoint { 86, 48 }));
        QVERIFY(GridCellTextOrigin(15, 5) == (GridPoint { 422, 120 }));
    }

    // Every pixel of the drawing area lies in the cell whose pitch holds it, and in the
    // interior of that cell exactly when it is no separator pixel.
    void everyPixelLiesInItsCell()
    {
        for (int y = 0; y < kGridAreaHeight; ++y) {
            for (int x = 0; x < kGridAreaWidth; ++x) {
                const GridCell cell = GridCellAt(static_cast<float>(x), static_cast<float>(y));
                // For x = 27 the cell is column 0 with width 26: the pixel is within the pitch but
                // not the interior, and 27 % 28 < 26 is false as well.
                const GridRect r = GridCellRect(cell.column, cell.row);
                QVERIFY(x >= r.x && y >= r.y && x < r.x + 28 && y < r.y + 24);
                const bool interior = x < r.x + r.width && y < r.y + r.height;
                QCOMPARE(interior, x % 28 < 26 && y % 24 < 22);
            }
        }
    }
};

// No application object is created, so a test that needs widgets or an event loop cannot be added
// here without changing this macro.
QTEST_APPLESS_MAIN(GridGeometryTest)
#include "tst_grid_geometry.moc"
