// The software renderer's hot loops on full 640 x 480 frames of 32 and of 16 bits (5-6-5
// with an alpha plane), each measured next to what a reference does with the same
// pixels in the same run: pixman's OVER composite and nearest-neighbour transforms (onto
// r5g6b5 for the 16-bit frames), and the C library's memcpy and memset. After the table
// the program prints each loop's time as a ratio to its reference.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "platform/graphics/Canvas32.h"
#include "platform/graphics/Surface16.h"
#include "platform/graphics/Surface32.h"

namespace {

// Measures canvas draws and fills on a 32-bit and a 16-bit frame, and pairs each with a pixman or
// C library loop that covers the same frame. Generated pictures feed both sides, and frames,
// pictures and pixman images are made before the timed loops. Each finished run passes through
// RatioReporter, which keeps its time under the benchmark's name. After the last run main looks
// the pairs up by name and prints one time divided by the other, so the names registered here and
// the strings in main have to agree.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// In radians, about 17 degrees. The canvas draws and the pixman matrix both take it from here, so
// the two sides turn by the same amount.
constexpr double kAngle = 0.3;

// A sprite-like picture: colours and alphas that change from pixel to pixel, with
// transparent and opaque stretches as well as translucent ones.
Ref<Surface32> Picture(int32_t width, int32_t height, bool usesAlpha) {
  // The caller's Ref owns the new surface; the pixel pointer below is only borrowed from it.
  Ref<Surface32> image(CreateSurface32(width, height));
  auto* pixels = static_cast<uint32_t*>(image->GetPixels());
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // The value climbs by 3 per pixel along a row and by 1 per row, and wraps at 400, so the
      // stretches run as slanted bands.
      uint32_t alpha = static_cast<uint32_t>((x * 3 + y) % 400);
      // Values 0 to 99 become 0, values 301 to 399 become 255, and those between are shifted down
      // by 45: 100 gives 55, 200 gives 155 and 300 gives 255, which meets the opaque band without
      // a jump.
      alpha = alpha < 100 ? 0 : alpha > 300 ? 255 : alpha - 45;
      // Unsigned multiplication wraps, which spreads neighbouring coordinates over very different
      // colours. The mask clears the top byte to leave room for the alpha.
      const uint32_t colour = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u) & 0x00FFFFFF;
      // Rows are taken to follow each other without padding, since the index uses the width and
      // not the pitch.
      pixels[static_cast<size_t>(y) * width + x] = alpha << 24 | colour;
    }
  // Only this flag tells an opaque picture from one with alpha: the alpha bytes written above stay
  // in the pixels either way.
  image->SetUsesAlpha(usesAlpha);
  return image;
}

// The same picture with every pixel half transparent: no run can skip the blend.
Ref<Surface32> Translucent(int32_t width, int32_t height) {
  Ref<Surface32> image = Picture(width, height, true);
  auto* pixels = static_cast<uint32_t*>(image->GetPixels());
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    // Replaces the alpha with 0x80 and keeps the colour, so the fully transparent and fully opaque
    // bands of Picture disappear.
    pixels[i] = (pixels[i] & 0x00FFFFFF) | 0x80000000u;
  }
  return image;
}

// A frame the canvas draws into, and the same memory as a pixman image.
struct Frame {
  Frame() : surface(Picture(kWidth, kHeight, false)), canvas(surface->CreateCanvas()) {}
  // The pixman image points at the surface's own memory, so the frame has to outlive it. The
  // caller owns the returned image and must unref it; TimeComposite does that for the callers
  // here.
  pixman_image_t* AsPixman() const {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, surface->GetWidth(), surface->GetHeight(),
                                    static_cast<uint32_t*>(surface->GetPixels()),
                                    surface->GetPitch());
  }
  // Declared before the canvas because members are initialised in this order and the canvas is
  // created from the surface.
  Ref<Surface32> surface;
  Ref<Canvas> canvas;
};

// The format says how pixman should read the surface's words and has to match their size. The same
// 32-bit picture can be passed as a8r8g8b8 to use its alpha or as x8r8g8b8 to ignore it. The
// pixels are borrowed, as in Frame::AsPixman.
pixman_image_t* PixmanOf(Surface* image, pixman_format_code_t format) {
  return pixman_image_create_bits(format, image->GetWidth(), image->GetHeight(),
                                  static_cast<uint32_t*>(image->GetPixels()), image->GetPitch());
}

// Times pixman compositing `source` onto the whole frame `target` with `op`; both images
// are released afterwards.
void TimeComposite(benchmark::State& state, pixman_op_t op, pixman_image_t* source,
                   pixman_image_t* target) {
  for (auto _ : state) {
    // There is no mask, and the source, mask and target offsets are all zero, so one call covers
    // the 640 x 480 frame.
    pixman_image_composite32(op, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    // Makes the compiler treat the pixels as read by someone else, so the drawing can't be dropped
    // as unused work.
    benchmark::ClobberMemory();
  }
  // Unref gives up the pixman wrappers only; the pixels still belong to the surfaces held by the
  // calling function.
  pixman_image_unref(source);
  pixman_image_unref(target);
}

void Frames(benchmark::State& state) {
  // Counts the bytes of the target frame, 640 * 480 * 4 = 1,228,800 per iteration, whatever the
  // size of the source. The 64-bit iteration count comes first, so the whole product is computed
  // in 64 bits.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

// The canvas drawing `image` over the whole frame.
void CanvasDraw(benchmark::State& state, Surface* image) {
  // Built ahead of the loop, so filling the frame with its first picture is not timed. Later
  // passes draw over the result of earlier ones.
  Frame frame;
  for (auto _ : state) {
    frame.canvas->DrawImage(image, 0, 0);
    benchmark::ClobberMemory();
  }
  Frames(state);
}

// pixman compositing `image` OVER the whole frame.
void PixmanOver(benchmark::State& state, Surface* image) {
  Frame frame;
  pixman_image_t* source = PixmanOf(image, PIXMAN_a8r8g8b8);
  pixman_image_t* target = frame.AsPixman();
  TimeComposite(state, PIXMAN_OP_OVER, source, target);
  Frames(state);
}

void BM_CanvasDrawImageAlpha(benchmark::State& state) {
  // The temporary Ref lives until the end of this statement, so the raw pointer stays valid for
  // the whole run.
  CanvasDraw(state, Picture(kWidth, kHeight, true).get());
}
BENCHMARK(BM_CanvasDrawImageAlpha);

void BM_PixmanOver(benchmark::State& state) {
  PixmanOver(state, Picture(kWidth, kHeight, true).get());
}
BENCHMARK(BM_PixmanOver);

void BM_CanvasDrawImageTranslucent(benchmark::State& state) {
  // With alpha 128 everywhere there are no transparent pixels to skip and no opaque ones to copy,
  // so each pixel needs the blend.
  CanvasDraw(state, Translucent(kWidth, kHeight).get());
}
BENCHMARK(BM_CanvasDrawImageTranslucent);

void BM_PixmanOverTranslucent(benchmark::State& state) {
  PixmanOver(state, Translucent(kWidth, kHeight).get());
}
BENCHMARK(BM_PixmanOverTranslucent);

void BM_CanvasDrawImageOpaque(benchmark::State& state) {
  // The same pixels as in the alpha benchmark but with the flag off, which makes a plain copy the
  // fair reference.
  CanvasDraw(state, Picture(kWidth, kHeight, false).get());
}
BENCHMARK(BM_CanvasDrawImageOpaque);

void BM_Memcpy(benchmark::State& state) {
  Frame frame;
  // A second surface of the frame's size, so source and target do not overlap, as memcpy requires.
  Ref<Surface32> image = Picture(kWidth, kHeight, false);
  for (auto _ : state) {
    // One copy for the whole frame, which relies on rows without padding, as Picture does.
    std::memcpy(frame.surface->GetPixels(), image->GetPixels(), size_t{kWidth} * kHeight * 4);
    benchmark::ClobberMemory();
  }
  Frames(state);
}
BENCHMARK(BM_Memcpy);

void BM_CanvasFillRect(benchmark::State& state) {
  Frame frame;
  // Set once outside the loop, so only the fill is timed. The top byte FF makes the colour opaque.
  frame.canvas->SetColor(0xFF336699);
  for (auto _ : state) {
    frame.canvas->FillRect(0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  Frames(state);
}
BENCHMARK(BM_CanvasFillRect);

void BM_Memset(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) {
    // Fills with one repeated byte, while the canvas has to repeat a four-byte colour.
    std::memset(frame.surface->GetPixels(), 0x33, size_t{kWidth} * kHeight * 4);
    benchmark::ClobberMemory();
  }
  Frames(state);
}
BENCHMARK(BM_Memset);

// The transformed draws take an opaque picture (argument 0: copied; pixman's SRC) or
// one with alpha (argument 1: blended; pixman's OVER).
bool WithAlpha(const benchmark::State& state) { return state.range(0) != 0; }

void BM_CanvasDrawImageScaled(benchmark::State& state) {
  Frame frame;
  // A 320 x 240 source stretched to 640 x 480, so a source pixel covers 2 x 2 target pixels.
  Ref<Surface32> image = Picture(kWidth / 2, kHeight / 2, WithAlpha(state));
  for (auto _ : state) {
    frame.canvas->DrawImageScaled(image.get(), 0, 0, kWidth / 2, kHeight / 2, 0, 0, kWidth,
                                  kHeight);
    benchmark::ClobberMemory();
  }
  Frames(state);
}
BENCHMARK(BM_CanvasDrawImageScaled)->Arg(0)->Arg(1);

// pixman's nearest-neighbour transform of `image` onto the frame: the matrix maps
// destination pixels to source pixels.
void PixmanTransform(benchmark::State& state, Surface* image, const pixman_transform_t& matrix) {
  Frame frame;
  const bool alpha = WithAlpha(state);
  // The opaque picture still has varying alpha bytes; x8r8g8b8 makes pixman disregard them.
  pixman_image_t* source = PixmanOf(image, alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8);
  pixman_image_set_transform(source, &matrix);
  // Nearest takes a single source pixel per target pixel, without mixing neighbours, and needs no
  // filter parameters.
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  pixman_image_t* target = frame.AsPixman();
  // SRC replaces the target pixels, OVER blends with them, matching argument 0 and argument 1.
  const pixman_op_t op = alpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  TimeComposite(state, op, source, target);
  Frames(state);
}

void BM_PixmanScaled(benchmark::State& state) {
  Ref<Surface32> image = Picture(kWidth / 2, kHeight / 2, WithAlpha(state));
  pixman_transform_t matrix;
  // The factor is 0.5 and not 2 because the matrix leads from target to source: the last target
  // column, centred at 639.5, lands at 319.75, in source column 319.
  pixman_transform_init_scale(&matrix, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  PixmanTransform(state, image.get(), matrix);
}
BENCHMARK(BM_PixmanScaled)->Arg(0)->Arg(1);

// Destination to source: about the frame's centre, by minus the angle.
pixman_transform_t RotationAboutCentre() {
  pixman_transform_t matrix;
  // The steps apply in the order written: move the centre to the origin, rotate, move it back. The
  // centre (320, 240) goes to (0, 0), stays there in the rotation and returns to (320, 240); in
  // another order the picture would turn about a corner or be displaced.
  pixman_transform_init_translate(&matrix, pixman_int_to_fixed(-kWidth / 2),
                                  pixman_int_to_fixed(-kHeight / 2));
  // The null second matrix means no inverse is kept. The negated sine turns by minus the angle, as
  // a mapping from target back to source needs.
  pixman_transform_rotate(&matrix, nullptr, pixman_double_to_fixed(std::cos(kAngle)),
                          pixman_double_to_fixed(-std::sin(kAngle)));
  pixman_transform_translate(&matrix, nullptr, pixman_int_to_fixed(kWidth / 2),
                             pixman_int_to_fixed(kHeight / 2));
  return matrix;
}

void BM_CanvasDrawImageRotated(benchmark::State& state) {
  Frame frame;
  Ref<Surface32> image = Picture(kWidth, kHeight, WithAlpha(state));
  for (auto _ : state) {
    // The final pair, 320 and 240, is the centre that RotationAboutCentre uses too. Change both
    // together, or the two sides no longer draw the same picture.
    frame.canvas->DrawImageRotated(image.get(), kAngle, 1.0, 0, 0, 0, 0, kWidth, kHeight,
                                   kWidth / 2, kHeight / 2);
    benchmark::ClobberMemory();
  }
  Frames(state);
}
BENCHMARK(BM_CanvasDrawImageRotated)->Arg(0)->Arg(1);

void BM_PixmanRotated(benchmark::State& state) {
  Ref<Surface32> image = Picture(kWidth, kHeight, WithAlpha(state));
  PixmanTransform(state, image.get(), RotationAboutCentre());
}
BENCHMARK(BM_PixmanRotated)->Arg(0)->Arg(1);

// The 16-bit frame: a 5-6-5 surface with its alpha plane, and the same words as pixman's
// r5g6b5.
struct Frame16 {
  // The 32-bit picture is a temporary that goes away after the conversion; the frame keeps only
  // the 16-bit surface. As in Frame, the surface has to be initialised before the canvas.
  Frame16()
      : surface(ConvertSurface32To16(Picture(kWidth, kHeight, false).get())),
        canvas(surface->CreateCanvas()) {}
  pixman_image_t* AsPixman() const {
    // The cast is there because pixman takes the pixels as uint32_t pointers for any format;
    // r5g6b5 and the pitch in bytes tell it the real layout.
    return pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                    static_cast<uint32_t*>(surface->GetPixels()),
                                    surface->GetPitch());
  }
  Ref<Surface16> surface;
  Ref<Canvas> canvas;
};

void Frames16(benchmark::State& state) {
  // Two bytes per pixel, 614,400 per iteration. The alpha plane is not counted, so this is half
  // the figure that Frames reports.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 2);
}

// The 16-bit canvas drawing `image` (from its 16-bit display copy) over the whole frame.
void CanvasDraw16(benchmark::State& state, Surface* image) {
  Frame16 frame;
  // Called ahead of the loop, so that what the canvas prepares for this image is not charged to
  // the draws.
  frame.canvas->PrepareImage(image);
  for (auto _ : state) {
    frame.canvas->DrawImage(image, 0, 0);
    benchmark::ClobberMemory();
  }
  Frames16(state);
}

// pixman compositing the 32-bit `image` OVER the whole r5g6b5 frame.
void PixmanOver16(benchmark::State& state, Surface* image) {
  Frame16 frame;
  // The source stays 32 bits wide, so pixman has to narrow the blended result to 5-6-5 as it goes.
  pixman_image_t* source = PixmanOf(image, PIXMAN_a8r8g8b8);
  pixman_image_t* target = frame.AsPixman();
  TimeComposite(state, PIXMAN_OP_OVER, source, target);
  Frames16(state);
}

void BM_Canvas16DrawImageAlpha(benchmark::State& state) {
  CanvasDraw16(state, Picture(kWidth, kHeight, true).get());
}
BENCHMARK(BM_Canvas16DrawImageAlpha);

void BM_PixmanOver16(benchmark::State& state) {
  PixmanOver16(state, Picture(kWidth, kHeight, true).get());
}
BENCHMARK(BM_PixmanOver16);

void BM_Canvas16DrawImageTranslucent(benchmark::State& state) {
  CanvasDraw16(state, Translucent(kWidth, kHeight).get());
}
BENCHMARK(BM_Canvas16DrawImageTranslucent);

void BM_PixmanOver16Translucent(benchmark::State& state) {
  PixmanOver16(state, Translucent(kWidth, kHeight).get());
}
BENCHMARK(BM_PixmanOver16Translucent);

void BM_Canvas16DrawImageOpaque(benchmark::State& state) {
  CanvasDraw16(state, Picture(kWidth, kHeight, false).get());
}
BENCHMARK(BM_Canvas16DrawImageOpaque);

void BM_Memcpy16(benchmark::State& state) {
  Frame16 frame;
  Ref<Surface16> image(ConvertSurface32To16(Picture(kWidth, kHeight, false).get()));
  for (auto _ : state) {
    // Copies the two-byte colour words only, in one block that again relies on rows without
    // padding.
    std::memcpy(frame.surface->GetPixels(), image->GetPixels(), size_t{kWidth} * kHeight * 2);
    benchmark::ClobberMemory();
  }
  Frames16(state);
}
BENCHMARK(BM_Memcpy16);

void BM_Canvas16FillRect(benchmark::State& state) {
  Frame16 frame;
  // The parts shrink to 0x33 >> 3 = 6, 0x66 >> 2 = 25 and 0xCC >> 3 = 25, and 6 << 11 | 25 << 5 |
  // 25 is 0x3339.
  frame.canvas->SetColor(0xFF3366CC);  // 0x3339: two different bytes, no byte fill
  for (auto _ : state) {
    frame.canvas->FillRect(0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  Frames16(state);
}
BENCHMARK(BM_Canvas16FillRect);

void BM_Memset16(benchmark::State& state) {
  Frame16 frame;
  for (auto _ : state) {
    std::memset(frame.surface->GetPixels(), 0x33, size_t{kWidth} * kHeight * 2);
    benchmark::ClobberMemory();
  }
  Frames16(state);
}
BENCHMARK(BM_Memset16);

void BM_Canvas16DrawImageScaled(benchmark::State& state) {
  Frame16 frame;
  Ref<Surface32> image = Picture(kWidth / 2, kHeight / 2, WithAlpha(state));
  // The half-size source is prepared once here, and the loop then times the scaling alone.
  frame.canvas->PrepareImage(image.get());
  for (auto _ : state) {
    frame.canvas->DrawImageScaled(image.get(), 0, 0, kWidth / 2, kHeight / 2, 0, 0, kWidth,
                                  kHeight);
    benchmark::ClobberMemory();
  }
  Frames16(state);
}
BENCHMARK(BM_Canvas16DrawImageScaled)->Arg(0)->Arg(1);

// pixman's nearest-neighbour transform onto the r5g6b5 frame: an opaque source as
// r5g6b5 copied (SRC), one with alpha as a8r8g8b8 composited OVER.
void PixmanTransform16(benchmark::State& state, Surface* image, const pixman_transform_t& matrix) {
  Frame16 frame;
  const bool alpha = WithAlpha(state);
  // Holds the pixels that pixman reads in the opaque case, so it has to stay alive until
  // TimeComposite returns.
  Ref<Surface16> narrow(ConvertSurface32To16(image));
  pixman_image_t* source =
      alpha ? PixmanOf(image, PIXMAN_a8r8g8b8) : PixmanOf(narrow.get(), PIXMAN_r5g6b5);
  pixman_image_set_transform(source, &matrix);
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  pixman_image_t* target = frame.AsPixman();
  // An r5g6b5 source carries no alpha to blend with, which is why OVER goes with the 32-bit image
  // and SRC with the narrow one.
  const pixman_op_t op = alpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  TimeComposite(state, op, source, target);
  Frames16(state);
}

void BM_PixmanScaled16(benchmark::State& state) {
  Ref<Surface32> image = Picture(kWidth / 2, kHeight / 2, WithAlpha(state));
  pixman_transform_t matrix;
  pixman_transform_init_scale(&matrix, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  PixmanTransform16(state, image.get(), matrix);
}
BENCHMARK(BM_PixmanScaled16)->Arg(0)->Arg(1);

void BM_Canvas16DrawImageRotated(benchmark::State& state) {
  Frame16 frame;
  Ref<Surface32> image = Picture(kWidth, kHeight, WithAlpha(state));
  // As in the scaled case, preparation comes before the timing starts.
  frame.canvas->PrepareImage(image.get());
  for (auto _ : state) {
    frame.canvas->DrawImageRotated(image.get(), kAngle, 1.0, 0, 0, 0, 0, kWidth, kHeight,
                                   kWidth / 2, kHeight / 2);
    benchmark::ClobberMemory();
  }
  Frames16(state);
}
BENCHMARK(BM_Canvas16DrawImageRotated)->Arg(0)->Arg(1);

void BM_PixmanRotated16(benchmark::State& state) {
  Ref<Surface32> image = Picture(kWidth, kHeight, WithAlpha(state));
  // Uses the same matrix as the 32-bit run, since the geometry does not depend on the pixel
  // format.
  PixmanTransform16(state, image.get(), RotationAboutCentre());
}
BENCHMARK(BM_PixmanRotated16)->Arg(0)->Arg(1);

// Keeps each benchmark's time per iteration for the ratios (run with, for example,
// --benchmark_repetitions=5 on a busy machine: the ratios then use the medians).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // The base class prints the table rows first; then the times are stored. The map is kept between
  // calls, so results from successive calls add up until main prints the ratios.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        // The name includes the argument, as in BM_PixmanScaled/1. A repeated run overwrites the
        // time of the one before, and the median then replaces it.
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      } else if (run.aggregate_name == "median") {
        const std::string& args = run.run_name.args;
        // The full name of an aggregate ends in its kind, such as _median, so the key is put
        // together from the function name and the arguments to equal that of the plain run.
        times_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
            run.GetAdjustedRealTime();
      }
    }
  }
  // Divides our time by the reference's: 300 against 200 prints 1.50. The goal is only printed
  // beside the result; nothing is compared with it.
  void PrintRatio(const char* what, const char* ours, const char* reference, const char* goal) {
    auto a = times_.find(ours), b = times_.find(reference);
    // A pair is left out without a message when either side did not run, for instance because of
    // --benchmark_filter, or when the reference time would make the division meaningless.
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("%-52s %6.2f  (goal %s)\n", what, a->second / b->second, goal);
  }

 private:
  // Time per iteration by benchmark name. Both sides of a pair use the library's default unit, so
  // the units cancel in the ratio.
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the options it knows, so anything left over is a mistake and ends the
  // program before a run starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nTime ratios to the reference in this run (lower is faster):\n");
  // These strings must equal the registered names. A renamed benchmark would make its line vanish,
  // not fail.
  reporter.PrintRatio("alpha-blended draw / pixman OVER", "BM_CanvasDrawImageAlpha",
                      "BM_PixmanOver", "<= 1");
  reporter.PrintRatio("all-translucent draw / pixman OVER", "BM_CanvasDrawImageTranslucent",
                      "BM_PixmanOverTranslucent", "<= 1");
  // The limit is a speed turned into a time: 0.9 of memcpy's speed means 1 / 0.9 = 1.11 times its
  // time.
  reporter.PrintRatio("opaque draw / memcpy", "BM_CanvasDrawImageOpaque", "BM_Memcpy",
                      "<= 1.11, i.e. at least 0.9 x memcpy speed");
  reporter.PrintRatio("solid fill / memset", "BM_CanvasFillRect", "BM_Memset", "about 1");
  // The suffix is the benchmark's argument: /0 is the opaque picture and /1 the blended one.
  reporter.PrintRatio("scaled draw / pixman nearest scale", "BM_CanvasDrawImageScaled/0",
                      "BM_PixmanScaled/0", "<= 3");
  reporter.PrintRatio("scaled blended draw / pixman nearest scale OVER",
                      "BM_CanvasDrawImageScaled/1", "BM_PixmanScaled/1", "<= 3");
  reporter.PrintRatio("rotated draw / pixman nearest rotation", "BM_CanvasDrawImageRotated/0",
                      "BM_PixmanRotated/0", "<= 3");
  reporter.PrintRatio("rotated blended draw / pixman nearest rotation OVER",
                      "BM_CanvasDrawImageRotated/1", "BM_PixmanRotated/1", "<= 3");
  // From here on both sides of each pair draw into 16-bit frames.
  reporter.PrintRatio("16-bit alpha-blended draw / pixman OVER r5g6b5", "BM_Canvas16DrawImageAlpha",
                      "BM_PixmanOver16", "<= 1");
  reporter.PrintRatio("16-bit all-translucent draw / pixman OVER r5g6b5",
                      "BM_Canvas16DrawImageTranslucent", "BM_PixmanOver16Translucent", "<= 1");
  reporter.PrintRatio("16-bit opaque draw / memcpy", "BM_Canvas16DrawImageOpaque", "BM_Memcpy16",
                      "<= 1.11, i.e. at least 0.9 x memcpy speed");
  reporter.PrintRatio("16-bit solid fill / memset", "BM_Canvas16FillRect", "BM_Memset16",
                      "about 1");
  reporter.PrintRatio("16-bit scaled draw / pixman nearest scale r5g6b5",
                      "BM_Canvas16DrawImageScaled/0", "BM_PixmanScaled16/0", "<= 3");
  reporter.PrintRatio("16-bit scaled blended draw / pixman nearest OVER r5g6b5",
                      "BM_Canvas16DrawImageScaled/1", "BM_PixmanScaled16/1", "<= 3");
  reporter.PrintRatio("16-bit rotated draw / pixman nearest rotation r5g6b5",
                      "BM_Canvas16DrawImageRotated/0", "BM_PixmanRotated16/0", "<= 3");
  reporter.PrintRatio("16-bit rotated blended draw / pixman nearest OVER r5g6b5",
                      "BM_Canvas16DrawImageRotated/1", "BM_PixmanRotated16/1", "<= 3");
  benchmark::Shutdown();
  return 0;
}
