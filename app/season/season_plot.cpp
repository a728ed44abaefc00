/*
 * Draws the season table as an RGBA image with two charts that share one horizontal level scale.
 * PlotTable() works out the scales, then paints in layers: goal band, grid and axes, spreads, and
 * last the points and medians, so later calls cover earlier ones. A Panel turns values into pixel
 * rows. Canvas builds its lines, dots and text out of Fill(), the one place where pixels are
 * coloured and clipped to the image.
 */
#include "app/season/season_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

// Header-only, every function static.
#include <stb/stb_easy_font.h>

namespace season {

namespace {

struct Rgb {
  uint8_t R, G, B;
};

constexpr Rgb k_Paper{250, 250, 247};
constexpr Rgb k_Ink{40, 44, 52};
constexpr Rgb k_Grid{222, 224, 228};
constexpr Rgb k_GoalBand{214, 240, 214};
constexpr Rgb k_WinLine{33, 115, 220};
constexpr Rgb k_WinSpread{160, 196, 242};
constexpr Rgb k_Box{255, 190, 110};
constexpr Rgb k_Median{200, 80, 20};
constexpr Rgb k_Unjudged{175, 178, 185};

class Canvas {
 public:
  Canvas(int i_Width, int i_Height) {
    m_Image.Width = i_Width;
    m_Image.Height = i_Height;
    m_Image.Pixels.assign(static_cast<size_t>(i_Width) * i_Height * 4, 255);
    Fill(0, 0, i_Width, i_Height, k_Paper);
  }

  // Corners may come in either order and may lie outside the image. Edges are rounded, then
  // clamped, and the right and bottom ones are excluded, so rectangles sharing an edge do not
  // overlap, and one that rounds to zero width paints nothing.
  void Fill(double i_X0, double i_Y0, double i_X1, double i_Y1, Rgb i_Colour) {
    const int x0 = std::clamp(static_cast<int>(std::lround(std::min(i_X0, i_X1))), 0, m_Image.Width);
    const int x1 = std::clamp(static_cast<int>(std::lround(std::max(i_X0, i_X1))), 0, m_Image.Width);
    const int y0 = std::clamp(static_cast<int>(std::lround(std::min(i_Y0, i_Y1))), 0, m_Image.Height);
    const int y1 = std::clamp(static_cast<int>(std::lround(std::max(i_Y0, i_Y1))), 0, m_Image.Height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t* p = &m_Image.Pixels[(static_cast<size_t>(y) * m_Image.Width + x) * 4];
        p[0] = i_Colour.R;
        p[1] = i_Colour.G;
        p[2] = i_Colour.B;
        p[3] = 255;
      }
  }

  // A line of i_Width pixels, stamped along its length.
  void Line(double i_X0, double i_Y0, double i_X1, double i_Y1, double i_Width, Rgb i_Colour) {
    const double length = std::hypot(i_X1 - i_X0, i_Y1 - i_Y0);
    // About one stamp per pixel of length, so the squares leave no gaps. The minimum of 1 avoids
    // dividing by zero when both ends coincide.
    const int steps = std::max(1, static_cast<int>(length));
    const double h = i_Width * 0.5;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const double x = i_X0 + (i_X1 - i_X0) * t;
      const double y = i_Y0 + (i_Y1 - i_Y0) * t;
      Fill(x - h, y - h, x + h, y + h, i_Colour);
    }
  }

  void Dot(double i_X, double i_Y, double i_Radius, Rgb i_Colour) {
    // Builds the disc from rows one pixel high, each as wide as the circle at that height: with
    // radius 6, the row at dy = 0 reaches 6 to each side and the row at dy = -6 has no width.
    for (double dy = -i_Radius; dy <= i_Radius; dy += 1.0) {
      const double half = std::sqrt(std::max(0.0, i_Radius * i_Radius - dy * dy));
      Fill(i_X - half, i_Y + dy, i_X + half, i_Y + dy + 1.0, i_Colour);
    }
  }

  // Text at i_Scale times the bitmap font's size; i_AlignX 0 left, 0.5 centre, 1 right.
  void Text(double i_X, double i_Y, const std::string& i_Text, double i_Scale, Rgb i_Colour, double i_AlignX = 0.0) {
    // Each quad takes 64 bytes, so the buffer holds 937 of them; stb_easy_font stops adding quads
    // when it is full, which would cut a very long text short.
    static std::array<char, 60000> buffer;
    std::string text = i_Text;
    const double width = stb_easy_font_width(text.data()) * i_Scale;
    unsigned char colour[4] = {i_Colour.R, i_Colour.G, i_Colour.B, 255};
    const int quads = stb_easy_font_print(0.0f, 0.0f, text.data(), colour, buffer.data(), static_cast<int>(buffer.size()));
    const double x0 = i_X - width * i_AlignX;
    for (int q = 0; q < quads; ++q) {
      const float* v = reinterpret_cast<const float*>(buffer.data() + static_cast<size_t>(q) * 64);
      // Four vertices of 16 bytes: x, y, z, colour.
      const double ax = v[0], ay = v[1], bx = v[8], by = v[9];
      Fill(x0 + ax * i_Scale, i_Y + ay * i_Scale, x0 + bx * i_Scale, i_Y + by * i_Scale, i_Colour);
    }
  }

  // Moves the pixels out, so nothing may be drawn on the canvas afterwards.
  engine::PixelImage Take() { return std::move(m_Image); }

 private:
  engine::PixelImage m_Image;
};

struct Panel {
  double Left, Top, Right, Bottom, Min, Max;
  // Image rows grow downwards, so larger values give smaller results: with Top 90, Bottom 520 and
  // a range of 0..1, the value 0.5 lands on 520 - 215 = 305. Max must differ from Min.
  double Y(double i_Value) const { return Bottom - (i_Value - Min) / (Max - Min) * (Bottom - Top); }
};

}  // namespace

engine::PixelImage PlotTable(const std::vector<LevelRow>& i_Table, const CurveGoals& i_Goals, const std::string& i_Title) {
  constexpr int k_Width = 1600;
  constexpr int k_Height = 1120;
  Canvas canvas(k_Width, k_Height);
  const int levels = std::max(1, static_cast<int>(i_Table.size()));
  const double left = 110, right = k_Width - 40;
  const double step = (right - left) / levels;
  // Centre of a level's column, counted from level 1. With 10 rows the step is 1450 / 10 = 145 and
  // level 1 sits at 182.5. The column count is the number of rows, so a level number above it
  // would land outside the panel.
  auto x = [&](int i_Level) { return left + step * (i_Level - 0.5); };
  auto judged = [&](const LevelRow& r) {
    return r.Attempts >= std::max(1, i_Goals.MinAttempts) && (i_Goals.LastLevel <= 0 || r.Level <= i_Goals.LastLevel);
  };

  canvas.Text(left, 18, i_Title, 3.0, k_Ink);

  double top = 10.0;
  for (const LevelRow& r : i_Table) top = std::max(top, r.P90Seconds);
  // Leaves at least 5 s of headroom and rounds up to a full ten: a largest value of 43 gives 48
  // and then 50.
  top = std::max(std::ceil((std::max(top, i_Goals.MaxMedianSeconds) + 5.0) / 10.0) * 10.0, 10.0);
  const Panel rate{left, 90, right, 520, 0.0, 1.0};
  const Panel seconds{left, 620, right, 1050, 0.0, top};

  auto frame = [&](const Panel& i_Panel, const std::string& i_Name, double i_Tick, const char* i_Format) {
    // The small slack absorbs the rounding that repeated addition of the tick builds up, so the
    // line at Max is not lost.
    for (double v = i_Panel.Min; v <= i_Panel.Max + 1e-9; v += i_Tick) {
      canvas.Line(i_Panel.Left, i_Panel.Y(v), i_Panel.Right, i_Panel.Y(v), 1.0, k_Grid);
      canvas.Text(i_Panel.Left - 12, i_Panel.Y(v) - 8, fmt::format(fmt::runtime(i_Format), v), 2.0, k_Ink, 1.0);
    }
    canvas.Text(i_Panel.Left, i_Panel.Top - 32, i_Name, 2.4, k_Ink);
    canvas.Line(i_Panel.Left, i_Panel.Top, i_Panel.Left, i_Panel.Bottom, 2.0, k_Ink);
    canvas.Line(i_Panel.Left, i_Panel.Bottom, i_Panel.Right, i_Panel.Bottom, 2.0, k_Ink);
    for (const LevelRow& r : i_Table)
      canvas.Text(x(r.Level), i_Panel.Bottom + 10, std::to_string(r.Level), 2.0, k_Ink, 0.5);
  };

  // Win rate: the level-1 goal, the interval as a bar, the point values joined.
  canvas.Fill(x(1) - step * 0.45, rate.Y(1.0), x(1) + step * 0.45, rate.Y(i_Goals.FirstLevelMinWinRate), k_GoalBand);
  frame(rate, "Win rate per level (bars: 90% interval)", 0.1, "{:.1f}");
  for (const LevelRow& r : i_Table) {
    if (r.Attempts == 0) continue;
    canvas.Fill(x(r.Level) - 5, rate.Y(r.WinRateHigh), x(r.Level) + 5, rate.Y(r.WinRateLow),
                judged(r) ? k_WinSpread : k_Grid);
  }
  // A level without attempts has no rate, so the line breaks there instead of dropping to zero.
  for (size_t i = 1; i < i_Table.size(); ++i) {
    const LevelRow& a = i_Table[i - 1];
    const LevelRow& b = i_Table[i];
    if (a.Attempts > 0 && b.Attempts > 0)
      canvas.Line(x(a.Level), rate.Y(a.WinRate), x(b.Level), rate.Y(b.WinRate), 3.0, k_WinLine);
  }
  for (const LevelRow& r : i_Table) {
    if (r.Attempts == 0) continue;
    canvas.Dot(x(r.Level), rate.Y(r.WinRate), 6.0, judged(r) ? k_WinLine : k_Unjudged);
    canvas.Text(x(r.Level), rate.Y(r.WinRate) - 30, fmt::format("{:.2f}", r.WinRate), 1.6, k_Ink, 0.5);
  }

  // Round length: the goal band, then box, whiskers and median per level.
  canvas.Fill(seconds.Left + 1, seconds.Y(i_Goals.MaxMedianSeconds), seconds.Right, seconds.Y(i_Goals.MinMedianSeconds),
              k_GoalBand);
  frame(seconds, "Round length per level, s (median, 25-75% box, 10-90% whiskers)", top > 60 ? 20.0 : 10.0, "{:.0f}");
  for (const LevelRow& r : i_Table) {
    if (r.Attempts == 0) continue;
    const double cx = x(r.Level);
    // At most 18 px to each side, less when columns are narrow: 50 levels give a step of 29 and a
    // half width of 8.7, which keeps neighbouring boxes apart.
    const double half = std::min(18.0, step * 0.3);
    canvas.Line(cx, seconds.Y(r.P10Seconds), cx, seconds.Y(r.P90Seconds), 2.0, k_Ink);
    canvas.Fill(cx - half, seconds.Y(r.P75Seconds), cx + half, seconds.Y(r.P25Seconds), judged(r) ? k_Box : k_Grid);
    canvas.Line(cx - half, seconds.Y(r.MedianSeconds), cx + half, seconds.Y(r.MedianSeconds), 4.0, k_Median);
    // The number is the median, although it is placed above the upper whisker, where it stays
    // clear of the box.
    canvas.Text(cx, seconds.Y(r.P90Seconds) - 24, fmt::format("{:.0f}", r.MedianSeconds), 1.6, k_Ink, 0.5);
  }
  canvas.Text(left, k_Height - 36,
              fmt::format("level (grey, not judged: fewer than {} attempts, or past the last level, {}); green: goals",
                          i_Goals.MinAttempts, i_Goals.LastLevel), 2.0,
              k_Ink);
  return canvas.Take();
}

}  // namespace season
