#pragma once
// The rows of an upright form worked out in two passes: each texel row the form needs is
// filtered across once, into the columns asked for, and each row of the form is then a blend
// of the two filtered texel rows above and below it. The pixels are FormSampler::Row's to the
// bit (the same fixed-point positions and weights, the same roundings in the same order), at
// a fraction of the work where a picture is magnified: a background grown to cover a large
// window shares each filtered texel row among several rows of the screen.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sprite_transform.h"

namespace engine {

// The columns `from` .. `to` - 1 of an upright form (inside it): where each takes its texels,
// and texel rows filtered across into them. Kept rows serve every later drawing of the form at
// the same size and place across (a background under a cascade, a map scrolled up and down).
class AcrossRows {
  public:
    AcrossRows(const FormSampler& sampler, int from, int to);
    [[nodiscard]] int From() const { return from_; }
    [[nodiscard]] int To() const { return from_ + count_; }
    // Texel row `texelRow` filtered across into `out` (To() - From() pixels).
    void Filter(int texelRow, uint32_t* out) const;
    // The same, worked out the first time it is asked for and kept.
    [[nodiscard]] const uint32_t* Kept(int texelRow);
    [[nodiscard]] size_t Bytes() const { return keptBytes_; }

  private:
    std::shared_ptr<const TexelBlock> block_;
    int from_ = 0, count_ = 0;
    std::vector<int32_t> index_;               // by column: the texel to the left of its centre
    std::vector<uint32_t> weights_;            // by column: the right texel's weight (0..256) in both halves
    std::vector<std::vector<uint32_t>> kept_;  // by texel row, empty until asked for
    size_t keptBytes_ = 0;
    bool sameTexels_ = false;  // every column is a texel: the kept rows are the block's own
};

class UprightRows {
  public:
    // Pixels `from` .. `to` - 1 of each row of `sampler`'s form (upright, both inside the form);
    // the sampler must outlive this. With `kept` (its columns covering these), the filtered
    // texel rows are taken from it and left in it.
    UprightRows(const FormSampler& sampler, int from, int to, AcrossRows* kept = nullptr);
    // Row `row` of the form (rows asked for in order, top to bottom, cost least) into `out`,
    // `to` - `from` pixels.
    void Row(int row, uint32_t* out);

  private:
    const FormSampler& sampler_;
    int count_ = 0;
    AcrossRows* kept_ = nullptr;
    int keptOffset_ = 0;             // of column `from` in the kept rows
    std::optional<AcrossRows> own_;  // without kept rows: the two texel rows in use
    std::vector<uint32_t> upper_, lower_;
    int upperRow_ = -1, lowerRow_ = -1;  // the texel rows they hold
};

}  // namespace engine
