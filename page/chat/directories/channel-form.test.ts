import { describe, expect, it } from "vitest";
import { channelRequest, cutChannelName, isSendableName } from "./channel-form";

describe("channel form", () => {
  it("cuts a channel name at 30 characters and never sends blanks", () => {
    expect(cutChannelName("x".repeat(31))).toHaveLength(30);
    expect(isSendableName("   ")).toBe(false);
    expect(isSendableName(" a ")).toBe(true);
  });

  it("sends members only with a private channel", () => {
    const base = { name: " geral ", color: "#fff", image: null, members: new Set([3, 4]) };
    expect(channelRequest({ ...base, visibility: "public" })).toEqual({ name: "geral", visibility: "public", color: "#fff", image: null });
    expect(channelRequest({ ...base, visibility: "private" }).members).toEqual([3, 4]);
  });
});
