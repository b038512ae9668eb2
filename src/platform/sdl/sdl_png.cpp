/*
 * Encodes pictures to PNG or JPEG in memory and writes PNG files from them. EncodeImage gives
 * SDL_image a hand-made SDL_RWops whose callbacks append to a string, and WritePng wraps raw
 * pixels in a surface, encodes it and passes the bytes to the file layer.
 */
#include "platform/sdl/sdl_png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/files/files.h"

namespace sw {
namespace {

// An SDL stream into a growing string, so a picture is made in memory and the file layer writes
// it (a pipe or a device in place, a file replaced whole).
struct MemoryStream {
  std::string* bytes;
  // The next write position; it may lie before or past the end of the string.
  size_t at = 0;
};

MemoryStream& StreamOf(SDL_RWops* rw) {
  return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

Sint64 StreamSize(SDL_RWops* rw) {
  return static_cast<Sint64>(StreamOf(rw).bytes->size());
}

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryStream& m = StreamOf(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                              : static_cast<Sint64>(m.bytes->size());
  // SDL_SetError returns -1, which is also the failure result of a seek.
  if (base + offset < 0) return SDL_SetError("seek before the start");
  m.at = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(m.at);
}

size_t StreamRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryStream& m = StreamOf(rw);
  const size_t n = size * count;
  // Grows only when the write passes the end, so an encoder can seek back and patch earlier bytes:
  // with 10 bytes, 3 written at 4 leave 10, while 5 written at 8 make 13.
  if (m.bytes->size() < m.at + n) m.bytes->resize(m.at + n);
  std::memcpy(m.bytes->data() + m.at, data, n);
  m.at += n;
  return count;
}

// Nothing to release: the stream lives on EncodeImage's stack and the string belongs to its
// caller.
int StreamClose(SDL_RWops*) {
  return 0;
}

}  // namespace

bool EncodeImage(SDL_Surface* surface, int jpeg_quality, std::string& bytes, std::string& error) {
  bytes.clear();
  MemoryStream stream{&bytes};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &stream;
  // The 0 tells SDL_image not to close the stream, so it is freed once, below, on success and
  // failure alike.
  const int rc = jpeg_quality > 0 ? IMG_SaveJPG_RW(surface, rw, 0, jpeg_quality)
                                  : IMG_SavePNG_RW(surface, rw, 0);
  SDL_FreeRW(rw);
  if (rc == 0) return true;
  error = IMG_GetError();
  return false;
}

bool WritePng(const std::string& path, const SpriteImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + path + ": " + why;
    return false;
  };
  // The surface trusts these sizes when it reads the pixels, so the buffer must match exactly: 2
  // by 3 needs 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return fail("the picture has no pixels");
  // SDL only reads the pixels here; its surface type wants them mutable.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                      image.width, image.height, 32,
                                                      image.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return fail(SDL_GetError());
  std::string bytes, why;
  const bool encoded = EncodeImage(s, 0, bytes, why);
  // Frees only the surface; the pixels stay with the image.
  SDL_FreeSurface(s);
  if (!encoded) return fail(why);
  return files::WriteFileAtomic(path, bytes, error);
}

}  // namespace sw
