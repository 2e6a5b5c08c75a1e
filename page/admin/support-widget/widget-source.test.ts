import { describe, expect, it } from "vitest";
import { widgetSource } from "./widget-source";

const HASH = "sha384-oqVuAfXRKap7fdgcCY5uykM6+R9GqQ8K/uxy9rx7HNQlGYl1kPzQho1wx4JwY8wC";
const complete = {
  supportWidgetHost: "https://chat.example",
  supportWidgetId: "acc-1",
  supportWidgetGlobal: "SupportChatWidget",
  supportWidgetIntegrity: HASH,
};

describe("widgetSource", () => {
  it("builds the embed address and the frame address on the widget's origin", () => {
    expect(widgetSource({ ...complete, supportWidgetHost: "https://chat.example/some/path" })).toEqual({
      origin: "https://chat.example",
      globalName: "SupportChatWidget",
      integrity: HASH,
      embedUrl: "https://chat.example/widget/embed.js?widget-id=acc-1",
      frameUrl: `https://chat.example/widget/frame.html#widget-id=acc-1&global=SupportChatWidget&integrity=${encodeURIComponent(HASH)}`,
    });
  });

  it.each([
    ["no host", { supportWidgetHost: "" }, false],
    ["no hash", { supportWidgetIntegrity: "" }, false],
    ["a hash that is no hash", { supportWidgetIntegrity: "md5-abc" }, false],
    ["no widget id", { supportWidgetId: "" }, false],
    ["no global name", { supportWidgetGlobal: "" }, false],
    ["plain http elsewhere", { supportWidgetHost: "http://chat.example" }, false],
    ["another scheme", { supportWidgetHost: "javascript:alert(1)" }, false],
    ["user info", { supportWidgetHost: "https://user:pw@chat.example" }, false],
    ["not an address", { supportWidgetHost: "chat.example" }, false],
    ["plain http on this machine (the stand-in's fake)", { supportWidgetHost: "http://localhost:8788" }, true],
    ["plain http on the loopback address", { supportWidgetHost: "http://127.0.0.1:9000" }, true],
    ["https with a port", { supportWidgetHost: "https://chat.example:8443" }, true],
  ])("%s", (_name, change, loads) => {
    expect(widgetSource({ ...complete, ...change }) !== null).toBe(loads);
  });
});
