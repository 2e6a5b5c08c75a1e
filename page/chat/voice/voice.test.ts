import { describe, expect, it } from "vitest";
import { formatElapsed, levelOf, LEVEL_COUNT, pushLevel, restingLevels } from "./level-meter";
import { recordingErrorFrom } from "./recording-error";
import { withClips, type VoiceClip } from "./voice-clips";

const clip = (seconds: number, bytes = 4, type = "audio/webm"): VoiceClip => ({ blob: new Blob(["x".repeat(bytes)], { type }), url: `blob:${seconds}`, seconds });
const photo = new File(["p"], "foto.png", { type: "image/png" });

describe("voice clips in a message", () => {
  it("sends a clip stopped before its first second as one second long", () => {
    expect(withClips(null, [clip(0)])).toMatchObject({ audio_duration: 1, mentions: [] });
  });

  it("makes the first clip the voice note and the others audio files after the attached ones", () => {
    const content = withClips({ text: "oi", medias: [photo], mentions: [] }, [clip(3), clip(5), clip(2, 4, "audio/mp4")]);
    expect(content?.audio_duration).toBe(3);
    expect(content?.medias?.map((file) => [file.name, file.type])).toEqual([
      ["foto.png", "image/png"],
      ["audio-2.webm", "audio/webm"],
      ["audio-3.mp4", "audio/mp4"],
    ]);
  });

  it("never sends an empty recording", () => {
    expect(withClips(null, [clip(2, 0)])).toBeNull();
    const content = withClips(null, [clip(2, 0), clip(4)]);
    expect(content?.audio_duration).toBe(4);
    expect(content?.medias).toBeUndefined();
  });
});

describe("microphone failures", () => {
  it.each([
    ["NotAllowedError", "permission_denied"],
    ["SecurityError", "permission_denied"],
    ["NotFoundError", "no_device"],
    ["OverconstrainedError", "no_device"],
    ["NotReadableError", "device_busy"],
    ["AbortError", "device_busy"],
    ["TypeError", "generic"],
    ["constructor", "generic"],
  ])("%s is %s", (name, code) => {
    const error = recordingErrorFrom(new DOMException("x", name));
    expect([error.name, error.code]).toEqual(["AudioRecordingError", code]);
  });
});

describe("the level meter", () => {
  it.each([
    [[0, 0], 0.1],
    [[255, 255], 1],
    [[17, 17], 0.3],
  ])("bins %j read %s", (bins, level) => {
    expect(levelOf(bins)).toBeCloseTo(level);
  });

  it("keeps 300 values, the newest last", () => {
    const levels = pushLevel(restingLevels(), 0.9);
    expect(levels).toHaveLength(LEVEL_COUNT);
    expect([levels[0], levels.at(-1)]).toEqual([0.15, 0.9]);
  });

  it.each([
    [0, "00:00"],
    [2, "00:02"],
    [65, "01:05"],
  ])("%s seconds show as %s", (seconds, text) => {
    expect(formatElapsed(seconds)).toBe(text);
  });
});
