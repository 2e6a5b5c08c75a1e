import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LinkPreviewData } from "../../editor";
import { settings } from "../../core/config";
import { extractLinkUrls, MAX_PREVIEW_ADDRESSES, PreviewTable } from "./link-previews";
import { mediaAddress, mediaKind, mediaName, splitMedia } from "./media-entries";
import { MessageMedia, ProgressRing } from "./MessageMedia";

describe("web addresses of a text", () => {
  it.each([
    ["veja https://example.com/a, e https://example.com/a ou http://b.test.", ["https://example.com/a", "http://b.test"]],
    ["(https://x.test/p).", ["https://x.test/p"]],
    ['<a href="https://q.test/x">https://q.test/y?!</a>', ["https://q.test/x", "https://q.test/y"]],
    ["ftp://no.test e https:// só", []],
    ["https://a.test/x?b=1&c=2#frag", ["https://a.test/x?b=1&c=2#frag"]],
  ])("%j has %j", (text, urls) => {
    expect(extractLinkUrls(text)).toEqual(urls);
  });
});

describe("the preview table", () => {
  it("asks once per address, shares the running request and remembers failures", async () => {
    const fetch = vi.fn(async (url: string): Promise<LinkPreviewData> => (url.includes("bad") ? Promise.reject(new Error("x")) : ({ title: url } as LinkPreviewData)));
    const table = new PreviewTable(fetch);
    for (let round = 0; round < 3; round += 1) for (const url of ["https://a.test", "https://bad.test"]) table.load(url);
    await waitFor(() => expect(table.get("https://bad.test")).toEqual({ status: "failed" }));
    table.load("https://bad.test");
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(table.get("https://a.test")).toEqual({ status: "done", preview: { title: "https://a.test" } });
  });

  it("forgets its oldest addresses past the limit", async () => {
    const table = new PreviewTable(async (url) => ({ title: url }) as LinkPreviewData);
    for (let n = 0; n <= MAX_PREVIEW_ADDRESSES; n += 1) table.load(`https://s.test/${n}`);
    await waitFor(() => expect(table.get(`https://s.test/${MAX_PREVIEW_ADDRESSES}`).status).toBe("done"));
    expect(table.get("https://s.test/0").status).toBe("loading");
    expect(table.get("https://s.test/1").status).toBe("done");
  });
});

describe("media entries", () => {
  it.each([
    ["image/png", "image"],
    ["VIDEO/mp4", "video"],
    ["audio/webm;codecs=opus", "audio"],
    ["application/pdf", "file"],
    ["", "file"],
  ] as const)("%j is drawn as %s", (type, kind) => {
    expect(mediaKind(type)).toBe(kind);
  });

  it("reads the address and name by their fallbacks", () => {
    expect(mediaAddress({ path: "/s/a.png", full_url: "https://x/a.png" })).toBe("/s/a.png");
    expect(mediaAddress({ file: "https://x/b.png", path: "/s/a.png" })).toBe("https://x/b.png");
    expect(mediaName({ url: "https://x/dir/rel%C3%B3rio.pdf?sig=1" })).toBe("rel%C3%B3rio.pdf");
    expect(mediaName({ name: "../../etc/passwd" })).toBe(".._.._etc_passwd");
    expect(mediaName({})).toBe("Arquivo");
  });

  it("puts pictures and videos first, then sounds, then files", () => {
    const entries = [{ type: "application/pdf", name: "a" }, { type: "audio/webm", name: "b" }, { type: "video/mp4", name: "c" }, { type: "image/png", name: "d" }];
    const split = splitMedia(entries);
    expect([...split.visual, ...split.audio, ...split.files].map((entry) => entry.name)).toEqual(["c", "d", "b", "a"]);
  });
});

describe("upload progress", () => {
  afterEach(() => vi.useRealTimers());

  it("shows a queued ring empty, a running one as an arc, and a done check gone at 1,500 ms", () => {
    vi.useFakeTimers();
    const { container, rerender } = render(<ProgressRing progress={{ _queued: true, _progress: 0 }} size={40} />);
    expect(container.querySelectorAll("circle")).toHaveLength(1);
    rerender(<ProgressRing progress={{ _progress: 50 }} size={40} />);
    expect(screen.getByLabelText("50%")).toBeTruthy();
    rerender(<ProgressRing progress={{ _progress: 100, _done: true }} size={40} />);
    expect(container.querySelector('[data-state="done"]')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1_200));
    expect(container.querySelector('[data-state="done"]')!.className).toContain("opacity-0");
    act(() => vi.advanceTimersByTime(300));
    expect(container.querySelector('[data-slot="upload-progress"]')).toBeNull();
  });
});

describe("MessageMedia", () => {
  const origin = new URL(settings.apiBaseUrl).origin;
  const medias = [
    { id: "1", url: `${origin}/api/chats/medias/1`, type: "application/x-gzip", name: "a.tar.gz", size: 2048 },
    { id: "2", url: `${origin}/api/chats/medias/2`, type: "image/png", name: "um.png", size: 10 },
    { id: "3", url: "https://elsewhere.test/x.png", type: "image/png", name: "fora.png", size: 10 },
    { id: "4", url: `${origin}/api/chats/medias/4`, type: "image/png", name: "dois.png", size: 10 },
  ];

  it("lays out pictures before files, shows only the service's files, and opens the viewer on the one clicked", () => {
    render(<MessageMedia medias={medias} />);
    const slots = [...document.querySelectorAll("[data-slot='message-visual'], [data-slot='file-tile']")].map((el) => el.getAttribute("data-slot"));
    expect(slots).toEqual(["message-visual", "message-visual", "message-visual", "file-tile"]);
    expect(screen.queryByRole("img", { name: "fora.png" })).toBeNull();
    expect(screen.getByText("TAR.")).toBeTruthy();
    expect(screen.getByText("2.0 KB")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Abrir dois.png" }));
    expect(screen.getByText("2 / 2")).toBeTruthy();
    // the header folds its picture away
    fireEvent.click(screen.getAllByRole("button", { expanded: true })[0]!);
    expect(screen.queryByRole("button", { name: "Abrir um.png" })).toBeNull();
  });
});
