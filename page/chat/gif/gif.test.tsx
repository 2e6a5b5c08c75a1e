import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { downloadGif, gifPageUrl, gifResult, parseGifPage, type GifPage } from "./gif-api";
import { GIF_DEBOUNCE_MS, GifPicker } from "./GifPicker";

const file = (...variants: string[]) => Object.fromEntries(variants.map((name) => [name, { gif: { url: `https://gifs.test/${name}.gif`, width: 10, height: 20 } }]));

describe("GIF answers", () => {
  it.each([
    ["the medium picture for the message, the small one for the grid", { id: 7, title: "Cat", file: file("hd", "md", "sm", "xs") }, { id: "7", description: "Cat", preview: "https://gifs.test/sm.gif", src: "https://gifs.test/md.gif" }],
    ["the slug when there is no title", { id: "x", slug: "cat-1", file: file("hd") }, { description: "cat-1", preview: "", src: "https://gifs.test/hd.gif" }],
    ["GIF when neither", { id: 1, file: file("sm") }, { description: "GIF", preview: "https://gifs.test/sm.gif", src: "https://gifs.test/sm.gif" }],
  ])("%s", (_, item, expected) => {
    expect(gifResult(item)).toMatchObject(expected);
  });

  it("drops a result with only the tiny picture and gives the next page only while there is one", () => {
    expect(gifResult({ id: 1, file: file("xs") })).toBeNull();
    const page = parseGifPage({ data: { data: [{ id: 1, file: file("xs") }, { id: 2, file: file("md") }], current_page: 3, has_next: true } });
    expect(page).toMatchObject({ results: [{ id: "2" }], next: "4" });
    expect(parseGifPage({ data: { data: [], current_page: 3, has_next: false } }).next).toBeUndefined();
  });

  it("asks in the service's order, a blank query for what is trending", () => {
    expect(gifPageUrl(" cats ", "2", "https://g.test", "K")).toBe("https://g.test/api/v1/K/gifs/search?customer_id=vorn_app&rating=pg-13&q=cats&per_page=24&page=2");
    expect(gifPageUrl("   ", undefined, "https://g.test", "K")).toBe("https://g.test/api/v1/K/gifs/trending?customer_id=vorn_app&rating=pg-13&per_page=24&page=1");
  });

  it("downloads only from the GIF service's own origin", async () => {
    await expect(downloadGif({ id: "1", description: "", preview: "", src: "https://elsewhere.test/a.gif", width: 0, height: 0 }, "https://g.test")).rejects.toThrow();
  });
});

describe("GifPicker", () => {
  afterEach(() => vi.useRealTimers());

  it("shows only the answer of the latest query, even when an older one arrives after it", async () => {
    vi.useFakeTimers();
    const answers = new Map<string, (page: GifPage) => void>();
    const load = (query: string) => new Promise<GifPage>((resolve) => answers.set(query, resolve));
    const page = (title: string): GifPage => ({ results: [{ id: title, description: title, preview: `https://g.test/${title}.gif`, src: `https://g.test/${title}.gif`, width: 1, height: 1 }] });
    render(<GifPicker open onOpenChange={() => {}} onSelect={() => {}} load={load} />);
    const box = screen.getByPlaceholderText("Buscar GIFs...");
    fireEvent.change(box, { target: { value: "cat" } });
    await act(() => vi.advanceTimersByTimeAsync(GIF_DEBOUNCE_MS));
    fireEvent.change(box, { target: { value: "cats" } });
    await act(() => vi.advanceTimersByTimeAsync(GIF_DEBOUNCE_MS));
    expect([...answers.keys()]).toEqual(["cat", "cats"]);
    await act(async () => answers.get("cats")!(page("cats")));
    await act(async () => answers.get("cat")!(page("cat")));
    expect(screen.getAllByRole("img").map((img) => img.getAttribute("alt"))).toEqual(["cats"]);
  });
});
