// The Windows bench's wrappers of DirectSound: a device a module makes is
// handed to it inside a wrapper object, whose buffers are wrapped in turn.
// The methods the modules call record themselves in the bench platform (the
// same records the native platform keeps) and then call the real interface;
// every other method passes straight through. A wrapper holds one reference
// on the real object and counts the module's own: the module's last release
// is the recorded one, and gives the real object back.
#include <type_traits>

#include "bench/host/bench_platform.h"
#include "bench/host/platform_calls_win32.h"

namespace panelbench {

namespace {

// The description a module handed over, as the bench records it.
PlatformBufferDesc recorded_desc(const DSBUFFERDESC& d) {
  PlatformBufferDesc desc{d.dwSize, d.dwFlags, d.dwBufferBytes, {}};
  if (const WAVEFORMATEX* f = d.lpwfxFormat)
    desc.format = {f->wFormatTag,  f->nChannels,      f->nSamplesPerSec, f->nAvgBytesPerSec,
                   f->nBlockAlign, f->wBitsPerSample, f->cbSize};
  return desc;
}

// A reference the caller gets for an interface of the real object itself is
// answered with the wrapper; any other interface passes through unwrapped.
template <typename Wrapper, typename Real>
HRESULT query_through(Wrapper* wrapper, Real* real, REFIID id, void** out) {
  HRESULT result = real->QueryInterface(id, out);
  if (SUCCEEDED(result) && *out == real) {
    real->Release();
    wrapper->AddRef();
    *out = static_cast<typename Wrapper::Interface*>(wrapper);
  }
  return result;
}

// The version-8 interfaces begin with the methods of the older ones: a
// wrapper of the version-8 interface serves both.
class BufferWrapper final : public IDirectSoundBuffer8, public SystemSoundBuffer {
 public:
  using Interface = IDirectSoundBuffer8;
  explicit BufferWrapper(IDirectSoundBuffer* real) : real_(real) {}

  // The module asks for the version-8 interface: the wrapper takes it in
  // place of the one it held, and the module gets the wrapper again.
  STDMETHODIMP QueryInterface(REFIID id, void** out) override {
    if (!IsEqualIID(id, IID_IDirectSoundBuffer8)) return query_through(this, real_, id, out);
    BenchPlatform* platform = recording();
    if (platform && platform->fails_now(PlatformOp::buffer8)) {
      *out = nullptr;
      platform->record_sound(
          BenchPlatform::buffer_call(PlatformOp::buffer8, false, platform->buffer(this), 0));
      return E_NOINTERFACE;
    }
    IDirectSoundBuffer8* version8 = nullptr;
    HRESULT result = real_->QueryInterface(id, reinterpret_cast<void**>(&version8));
    if (SUCCEEDED(result)) {
      real_->Release();
      real_ = reinterpret_cast<IDirectSoundBuffer*>(version8);
      AddRef();
    }
    *out = SUCCEEDED(result) ? static_cast<IDirectSoundBuffer8*>(this) : nullptr;
    if (platform)
      platform->record_sound(BenchPlatform::buffer_call(PlatformOp::buffer8, SUCCEEDED(result),
                                                        platform->buffer(this), 0));
    return result;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    if (--references_ > 0) return references_;
    if (BenchPlatform* platform = recording()) {
      const BenchPlatform::Buffer* b = platform->buffer(this);
      platform->record_sound(BenchPlatform::buffer_call(PlatformOp::release_buffer, b != nullptr, b,
                                                        playing_now() ? 1 : 0));
      platform->drop_buffer(this);
    }
    real_->Release();
    delete this;
    return 0;
  }

  STDMETHODIMP GetStatus(LPDWORD status) override {
    return recorded(PlatformOp::status, DSERR_INVALIDPARAM, [&] {
      HRESULT result = real_->GetStatus(status);
      return std::pair{result, SUCCEEDED(result) ? int64_t(*status) : 0};
    });
  }
  STDMETHODIMP Lock(DWORD offset, DWORD bytes, LPVOID* first, LPDWORD first_bytes, LPVOID* second,
                    LPDWORD second_bytes, DWORD flags) override {
    return recorded(PlatformOp::lock, DSERR_BUFFERLOST, [&] {
      return std::pair{real_->Lock(offset, bytes, first, first_bytes, second, second_bytes, flags),
                       int64_t(bytes)};
    });
  }
  STDMETHODIMP Play(DWORD reserved, DWORD priority, DWORD flags) override {
    bool was_playing = playing_now();
    HRESULT result = recorded(
        PlatformOp::play, DSERR_BUFFERLOST,
        [&] {
          return std::pair{real_->Play(reserved, priority, flags), int64_t(flags)};
        },
        !was_playing);
    BenchPlatform* platform = recording();
    const BenchPlatform::Buffer* b = platform ? platform->buffer(this) : nullptr;
    if (b && SUCCEEDED(result) && !was_playing) platform->sound_began(*b);
    return result;
  }
  STDMETHODIMP SetCurrentPosition(DWORD position) override {
    return recorded(PlatformOp::set_position, DSERR_INVALIDPARAM, [&] {
      return std::pair{real_->SetCurrentPosition(position), int64_t(position)};
    });
  }
  STDMETHODIMP SetVolume(LONG volume) override {
    return recorded(PlatformOp::set_volume, DSERR_CONTROLUNAVAIL, [&] {
      return std::pair{real_->SetVolume(volume), int64_t(volume)};
    });
  }
  STDMETHODIMP Unlock(LPVOID first, DWORD first_bytes, LPVOID second, DWORD second_bytes) override {
    return recorded(PlatformOp::unlock, DSERR_INVALIDPARAM, [&] {
      return std::pair{real_->Unlock(first, first_bytes, second, second_bytes),
                       int64_t(first_bytes)};
    });
  }

  // Passed through.
  STDMETHODIMP GetCaps(LPDSBCAPS caps) override { return real_->GetCaps(caps); }
  STDMETHODIMP GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    return real_->GetCurrentPosition(play, write);
  }
  STDMETHODIMP GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
    return real_->GetFormat(format, size, written);
  }
  STDMETHODIMP GetVolume(LPLONG volume) override { return real_->GetVolume(volume); }
  STDMETHODIMP GetPan(LPLONG pan) override { return real_->GetPan(pan); }
  STDMETHODIMP GetFrequency(LPDWORD frequency) override { return real_->GetFrequency(frequency); }
  STDMETHODIMP Initialize(LPDIRECTSOUND device, LPCDSBUFFERDESC desc) override {
    return real_->Initialize(device, desc);
  }
  STDMETHODIMP SetFormat(LPCWAVEFORMATEX format) override { return real_->SetFormat(format); }
  STDMETHODIMP SetPan(LONG pan) override { return real_->SetPan(pan); }
  STDMETHODIMP SetFrequency(DWORD frequency) override { return real_->SetFrequency(frequency); }
  STDMETHODIMP Stop() override { return real_->Stop(); }
  STDMETHODIMP Restore() override { return real_->Restore(); }
  // The version-8 methods: a module calls them only on the version-8
  // interface, which the wrapper then holds.
  STDMETHODIMP SetFX(DWORD count, LPDSEFFECTDESC effects, LPDWORD results) override {
    return version8()->SetFX(count, effects, results);
  }
  STDMETHODIMP AcquireResources(DWORD flags, DWORD count, LPDWORD results) override {
    return version8()->AcquireResources(flags, count, results);
  }
  STDMETHODIMP GetObjectInPath(REFGUID object, DWORD index, REFGUID id, LPVOID* out) override {
    return version8()->GetObjectInPath(object, index, id, out);
  }

  // What the bench asks the real buffer, unrecorded.
  bool playing_now() override {
    DWORD status = 0;
    return SUCCEEDED(real_->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
  }
  std::vector<unsigned char> samples_now() override {
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    void* data = nullptr;
    DWORD bytes = 0;
    if (FAILED(real_->GetCaps(&caps)) ||
        FAILED(real_->Lock(0, caps.dwBufferBytes, &data, &bytes, nullptr, nullptr, 0)))
      return {};
    std::vector<unsigned char> samples(static_cast<unsigned char*>(data),
                                       static_cast<unsigned char*>(data) + bytes);
    real_->Unlock(data, bytes, nullptr, 0);
    return samples;
  }

 private:
  IDirectSoundBuffer8* version8() { return reinterpret_cast<IDirectSoundBuffer8*>(real_); }

  // A recorded method: failed on the test's word with the error given, else
  // the real call, which answers its result and the recorded argument.
  // A play that succeeds begins a sound when it was not playing (starts).
  template <typename Call>
  HRESULT recorded(PlatformOp op, HRESULT failure, Call call, bool starts = false) {
    BenchPlatform* platform = recording();
    if (!platform) return call().first;
    const BenchPlatform::Buffer* b = platform->buffer(this);
    if (platform->fails_now(op)) {
      platform->record_sound(BenchPlatform::buffer_call(op, false, b, 0));
      return failure;
    }
    auto [result, argument] = call();
    SoundCall recorded_call = BenchPlatform::buffer_call(op, SUCCEEDED(result), b, argument);
    recorded_call.started = starts && SUCCEEDED(result);
    platform->record_sound(recorded_call);
    return result;
  }

  IDirectSoundBuffer* real_;
  ULONG references_ = 1;
};

class DeviceWrapper final : public IDirectSound8 {
 public:
  using Interface = IDirectSound8;
  explicit DeviceWrapper(IDirectSound* real) : real_(real) {}

  STDMETHODIMP QueryInterface(REFIID id, void** out) override {
    return query_through(this, real_, id, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    if (--references_ > 0) return references_;
    if (BenchPlatform* platform = recording()) {
      const BenchPlatform::Device* d = platform->device(this);
      platform->record_sound(
          {.op = PlatformOp::release_device, .ok = d != nullptr, .object = d ? d->number : 0});
      platform->drop_device(this);
    }
    real_->Release();
    delete this;
    return 0;
  }

  STDMETHODIMP SetCooperativeLevel(HWND window, DWORD level) override {
    BenchPlatform* platform = recording();
    if (!platform) return real_->SetCooperativeLevel(window, level);
    BenchPlatform::Device* d = platform->device(this);
    // A level needs the application's window, as the bench's own platform
    // holds it: Wine's DirectSound would take a null one and play anyway.
    bool refused = platform->fails_now(PlatformOp::cooperative_level) || !IsWindow(window);
    HRESULT result = refused ? DSERR_INVALIDPARAM : real_->SetCooperativeLevel(window, level);
    if (d && SUCCEEDED(result)) d->cooperative = true;
    char window_class[256] = "";
    if (!window || !GetClassNameA(window, window_class, sizeof window_class)) window_class[0] = 0;
    platform->record_sound({.op = PlatformOp::cooperative_level,
                            .ok = SUCCEEDED(result),
                            .object = d ? d->number : 0,
                            .argument = level,
                            .window = window,
                            .window_class = window_class});
    return result;
  }
  STDMETHODIMP CreateSoundBuffer(LPCDSBUFFERDESC desc, LPLPDIRECTSOUNDBUFFER made,
                                 IUnknown* outer) override {
    BenchPlatform* platform = recording();
    if (!platform) return real_->CreateSoundBuffer(desc, made, outer);
    IDirectSoundBuffer* buffer = nullptr;
    HRESULT result = DSERR_OUTOFMEMORY;
    if (!platform->fails_now(PlatformOp::create_buffer))
      result = real_->CreateSoundBuffer(desc, &buffer, outer);
    BenchPlatform::Buffer* recorded = nullptr;
    if (SUCCEEDED(result)) {
      auto* wrapper = new BufferWrapper(buffer);
      recorded = &platform->add_buffer(wrapper);
      recorded->system = wrapper;
      *made = reinterpret_cast<IDirectSoundBuffer*>(static_cast<IDirectSoundBuffer8*>(wrapper));
    } else if (made) {
      *made = nullptr;
    }
    PlatformBufferDesc recorded_description{};
    if (desc) recorded_description = recorded_desc(*desc);
    platform->record_sound(platform->buffer_made(recorded, desc ? &recorded_description : nullptr));
    return result;
  }

  // Passed through.
  STDMETHODIMP GetCaps(LPDSCAPS caps) override { return real_->GetCaps(caps); }
  STDMETHODIMP DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                    LPLPDIRECTSOUNDBUFFER duplicate) override {
    return real_->DuplicateSoundBuffer(original, duplicate);
  }
  STDMETHODIMP Compact() override { return real_->Compact(); }
  STDMETHODIMP GetSpeakerConfig(LPDWORD config) override { return real_->GetSpeakerConfig(config); }
  STDMETHODIMP SetSpeakerConfig(DWORD config) override { return real_->SetSpeakerConfig(config); }
  STDMETHODIMP Initialize(LPCGUID device) override { return real_->Initialize(device); }
  // Only on a version-8 device, which is what the wrapper then holds.
  STDMETHODIMP VerifyCertification(LPDWORD certified) override {
    return reinterpret_cast<IDirectSound8*>(real_)->VerifyCertification(certified);
  }

 private:
  IDirectSound* real_;
  ULONG references_ = 1;
};

// Both ways of making a device: failed on the test's word as a machine
// without a sound device fails, else made and wrapped.
template <typename Interface, typename Create>
HRESULT create_device(Interface** made, Create create) {
  BenchPlatform* platform = recording();
  if (!platform) return create(made);
  Interface* device = nullptr;
  HRESULT result =
      platform->fails_now(PlatformOp::create_device) ? DSERR_NODRIVER : create(&device);
  uint32_t number = 0;
  if (SUCCEEDED(result)) {
    auto* wrapper = new DeviceWrapper(reinterpret_cast<IDirectSound*>(device));
    number = platform->add_device(wrapper).number;
    *made = reinterpret_cast<Interface*>(static_cast<IDirectSound8*>(wrapper));
  } else if (made) {
    *made = nullptr;
  }
  platform->record_sound({.op = PlatformOp::create_device,
                          .ok = SUCCEEDED(result),
                          .object = number,
                          .version8 = std::is_same_v<Interface, IDirectSound8>});
  return result;
}

}  // namespace

bool system_sound_device_opens() {
  IDirectSound8* device = nullptr;
  if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr))) return false;
  device->Release();
  return true;
}

HRESULT WINAPI direct_sound_create(LPCGUID device, LPDIRECTSOUND* made, LPUNKNOWN outer) {
  return create_device(made, [&](LPDIRECTSOUND* out) {
    return System<direct_sound_create>::real(device, out, outer);
  });
}

HRESULT WINAPI direct_sound_create8(LPCGUID device, LPDIRECTSOUND8* made, LPUNKNOWN outer) {
  return create_device(made, [&](LPDIRECTSOUND8* out) {
    return System<direct_sound_create8>::real(device, out, outer);
  });
}

}  // namespace panelbench
