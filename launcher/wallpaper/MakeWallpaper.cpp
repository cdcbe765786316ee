// Draws the installation's wallpaper, Exec32.bmp: a 64 x 64 tile in the desktop's teal with a soft
// diagonal weave, so that the tiles join without a seam. Run by the build; the argument is the file
// to write.
#include <QImage>

#include <cmath>
#include <cstdio>
#include <numbers>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wallpaper FILE.bmp\n");
        return 2;
    }
    constexpr int side = 64;
    QImage tile(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Two waves along the diagonals, each a whole number of periods across the tile.
            const double a = std::sin(2 * std::numbers::pi * (x + y) / side);
            const double b = std::sin(2 * std::numbers::pi * 2 * (x - y + side) / side);
            const int shade = int(std::lround(10 * a + 6 * b));
            tile.setPixel(x, y, qRgb(0, 128 + shade, 128 + shade));
        }
    if (!tile.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "make_wallpaper: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
