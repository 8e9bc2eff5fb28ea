#include "platform/web/web_canvas.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
// Fits the canvas to the window, centred, as large as the game's layout allows: the scenes
// are laid out for 3 wide by 5 high (the desktop window) and keep every control on screen only
// there, so a taller phone screen shows bars above and below, a turned phone bars at the sides.
// The pixel buffer follows the device's pixel ratio up to `maxRatio`. Writes the CSS size and
// the buffer size to `out` (4 ints); returns 1 when the canvas draws through WebGL.
EM_JS(int, tormalin_fit_canvas, (const char* selector, double maxRatio, int* out), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const vw = Math.max(1, window.innerWidth), vh = Math.max(1, window.innerHeight);
    const w = Math.min(vw, Math.floor(vh * 3 / 5)), h = Math.min(vh, Math.floor(w * 5 / 3));
    const limit = Module.tormalinMaxPixelRatio || maxRatio;
    const ratio = Math.min(window.devicePixelRatio || 1, limit);
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    canvas.style.left = Math.floor((vw - w) / 2) + "px";
    canvas.style.top = Math.floor((vh - h) / 2) + "px";
    canvas.width = Math.round(w * ratio);
    canvas.height = Math.round(h * ratio);
    HEAP32[out >> 2] = w;
    HEAP32[(out >> 2) + 1] = h;
    HEAP32[(out >> 2) + 2] = canvas.width;
    HEAP32[(out >> 2) + 3] = canvas.height;
    if (Module.tormalinUpload === "webgl" && !Module.tormalinContext) {
        const gl = canvas.getContext("webgl2", {alpha: false, antialias: false, depth: false});
        if (gl) {
            // One triangle over the whole canvas; our pixels are B, G, R, X bytes, so the shader
            // swaps red and blue.
            const shader = (type, text) => {
                const s = gl.createShader(type);
                gl.shaderSource(s, text);
                gl.compileShader(s);
                return s;
            };
            const program = gl.createProgram();
            gl.attachShader(program, shader(gl.VERTEX_SHADER,
                "#version 300 es\nout vec2 uv;\nvoid main() {\n" +
                "  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);\n" +
                "  uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);\n  gl_Position = vec4(p, 0.0, 1.0);\n}\n"));
            gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
                "#version 300 es\nprecision mediump float;\nin vec2 uv;\nuniform sampler2D pixels;\n" +
                "out vec4 colour;\nvoid main() { colour = vec4(texture(pixels, uv).bgr, 1.0); }\n"));
            gl.linkProgram(program);
            gl.useProgram(program);
            const texture = gl.createTexture();
            gl.bindTexture(gl.TEXTURE_2D, texture);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
            Module.tormalinContext = {gl: gl};
        }
    }
    const c = Module.tormalinContext;
    if (c && c.gl) {
        c.gl.viewport(0, 0, canvas.width, canvas.height);
        c.gl.texImage2D(c.gl.TEXTURE_2D, 0, c.gl.RGBA8, canvas.width, canvas.height, 0, c.gl.RGBA,
                        c.gl.UNSIGNED_BYTE, null);
        return 1;
    }
    Module.tormalinContext = canvas.getContext("2d", {alpha: false});
    return 0;
});
// Copies `w` x `h` RGBA pixels at `pixels` onto the canvas at (x, y).
EM_JS(void, tormalin_put_pixels, (const void* pixels, int x, int y, int w, int h), {
    const data = new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4);
    Module.tormalinContext.putImageData(new ImageData(data, w, h), x, y);
});
// Updates the rectangle of the texture straight from our canvas's rows.
EM_JS(void, tormalin_gl_send, (const void* canvas, int width, int x, int y, int w, int h), {
    const gl = Module.tormalinContext.gl;
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, width);
    gl.pixelStorei(gl.UNPACK_SKIP_PIXELS, x);
    gl.pixelStorei(gl.UNPACK_SKIP_ROWS, y);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, x, y, w, h, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8, canvas);
});
EM_JS(void, tormalin_gl_show, (), {
    const gl = Module.tormalinContext.gl;
    gl.drawArrays(gl.TRIANGLES, 0, 3);
});
// clang-format on

namespace engine {

void CanvasUpload::Fit(const std::string& selector, double maxPixelRatio, int size[4]) {
    webgl_ = tormalin_fit_canvas(selector.c_str(), maxPixelRatio, size) == 1;
}

void CanvasUpload::Send(const Canvas32& c, const PixelRect& r) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(c.width, r.x + r.w), y1 = std::min(c.height, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return;
    const int w = x1 - x0, h = y1 - y0;
    if (webgl_) {
        tormalin_gl_send(c.Data(), c.width, x0, y0, w, h);
        return;
    }
    // Our canvas holds 0xXXRRGGBB words; putImageData wants R, G, B, A bytes.
    staging_.resize(static_cast<size_t>(w) * h);
    uint32_t* out = staging_.data();
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = c.Data() + static_cast<size_t>(y) * c.width + x0;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            *out++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        }
    }
    tormalin_put_pixels(staging_.data(), x0, y0, w, h);
}

void CanvasUpload::Show(const Canvas32&) {
    if (webgl_) tormalin_gl_show();
}

}  // namespace engine
