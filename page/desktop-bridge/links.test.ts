import { describe, expect, it } from "vitest";
import { toApplicationUrl } from "./app-url-schemes";
import { inAppPath } from "./index";

describe("inAppPath", () => {
  it.each([
    ["https://foreign.example/open?to=%2Fc%2Fx", "/c/x"],
    ["https://foreign.example/open?to=%2F%2Fx", null],
    ["https://foreign.example/open?to=%2F%5Cx", null],
    ["https://foreign.example/open", null],
    ["http://localhost/c/x?tab=1#top", "/c/x?tab=1#top"],
    ["http://localhost:5174/c/x", "/c/x"],
    ["HTTP://LOCALHOST/c/x", "/c/x"],
    ["http://localhost.evil.com/c/x", null],
    ["http://127.0.0.1:8787/c/1/e/2/k", "/c/1/e/2/k"],
    ["http://0.0.0.0/c/1", "/c/1"],
    ["https://example.com/c/x", null],
    ["ftp://localhost/c/x", null],
    ["mailto:someone@example.com", null],
    ["file:///etc/passwd", null],
  ])("%s -> %s", (address, expected) => {
    expect(inAppPath(new URL(address))).toBe(expected);
  });
});

describe("toApplicationUrl", () => {
  it.each([
    ["https://open.spotify.com/track/abc", "spotify:track:abc"],
    ["https://spotify.com/", "spotify:"],
    ["https://www.figma.com/file/k1/Design?node-id=1", "figma://file/k1/Design?node-id=1"],
    ["https://www.notion.so/team/Page-1?pvs=4", "notion://www.notion.so/team/Page-1?pvs=4"],
    ["https://slack.com/client/T1/C2", "slack://client/T1/C2"],
    ["https://app.slack.com/client/T1?x=1", "slack://client/T1?x=1"],
    ["https://discord.com/channels/1/2", "discord://discord.com/channels/1/2"],
    ["https://discord.com/invite/abc", null],
    ["https://t.me/vornteam", "tg://resolve?domain=vornteam"],
    ["https://t.me/", null],
    ["https://zoom.us/j/123456789?pwd=s3cr%26t", "zoommtg://zoom.us/join?confno=123456789&pwd=s3cr%26t"],
    ["https://zoom.us/j/123456789", "zoommtg://zoom.us/join?confno=123456789"],
    ["https://zoom.us/j/abc", null],
    ["https://teams.microsoft.com/l/meetup-join/x?ctx=1", "msteams://l/meetup-join/x?ctx=1"],
    ["https://maps.apple.com/?q=Recife", "maps://?q=Recife"],
    ["https://music.apple.com/br/album/x/1", "itmss://music.apple.com/br/album/x/1"],
    ["https://wa.me/5581999998888?text=ol%C3%A1 mundo", "whatsapp://send?phone=5581999998888&text=ol%C3%A1%20mundo"],
    ["https://wa.me/5581999998888", "whatsapp://send?phone=5581999998888"],
    ["https://wa.me/12345", null],
    ["https://wa.me/1234567890123456", null],
    ["https://api.whatsapp.com/send/?phone=5581999998888&text=oi", "whatsapp://send?phone=5581999998888&text=oi"],
    ["https://api.whatsapp.com/send?phone=12", null],
    ["https://api.whatsapp.com/other?phone=5581999998888", null],
    ["https://signal.me/#p/+5581999998888", "sgnl://signal.me/#p/+5581999998888"],
    ["https://signal.me/", null],
    ["https://github.com/owner/repo", "x-github-client://openRepo/https://github.com/owner/repo"],
    ["https://github.com/owner/repo.git/", "x-github-client://openRepo/https://github.com/owner/repo"],
    ["https://github.com/settings/profile", null],
    ["https://github.com/Explore/x", null],
    ["https://github.com/owner/repo/issues", null],
    ["https://github.com/owner", null],
    ["https://app.asana.com/0/1/2", "asanadesktop:///app/0/1/2"],
    ["https://app.clickup.com/t/abc", "clickup://t/abc"],
    ["https://app.clickup.com/", null],
    ["https://example.com/track/abc", null],
    ["http://open.spotify.com.evil.com/track/abc", null],
  ])("%s -> %s", (address, expected) => {
    expect(toApplicationUrl(new URL(address))).toBe(expected);
  });
});
