import "@testing-library/jest-dom/vitest";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { EmojiPicker } from "./EmojiPicker";
import { REACTION_EXCLUDED_IDS, exceptSet, loadEmojiCatalogue, searchEmoji } from "./emoji-catalogue";
import { RECENT_EMOJI_KEY, readRecentEmoji, rememberRecentEmoji } from "./recent-emoji";

beforeEach(() => localStorage.clear());

describe("recent emoji", () => {
  it.each([
    ["missing", null],
    ["not JSON", "{oops"],
    ["not a list", '{"a":1}'],
  ])("counts a %s value as empty", (_, stored) => {
    if (stored !== null) localStorage.setItem(RECENT_EMOJI_KEY, stored);
    expect(readRecentEmoji()).toEqual([]);
  });

  it("keeps one entry per emoji, the newest first, and ignores entries that are not text", () => {
    localStorage.setItem(RECENT_EMOJI_KEY, JSON.stringify(["smile", 4, "heart"]));
    expect(rememberRecentEmoji("heart")).toEqual(["heart", "smile"]);
    expect(rememberRecentEmoji("heart")).toEqual(["heart", "smile"]);
    expect(JSON.parse(localStorage.getItem(RECENT_EMOJI_KEY) ?? "")).toEqual(["heart", "smile"]);
  });

  it("keeps only 24 after the next choice when 30 were stored", () => {
    localStorage.setItem(RECENT_EMOJI_KEY, JSON.stringify(Array.from({ length: 30 }, (_, i) => `e${i}`)));
    const next = rememberRecentEmoji("new");
    expect(next).toHaveLength(24);
    expect(next[0]).toBe("new");
    expect(next.at(-1)).toBe("e22");
  });
});

describe("the catalogue", () => {
  it("searches names and keywords in the catalogue's order, minus the excluded ids", async () => {
    const catalogue = await loadEmojiCatalogue();
    expect(catalogue.categories.map((category) => category.id)).toEqual(["people", "nature", "foods", "activity", "places", "objects", "symbols", "flags"]);
    expect(searchEmoji(catalogue, "  THUMBSUP ", new Set()).map((emoji) => emoji.native)).toEqual(["👍"]);
    expect(searchEmoji(catalogue, "knife", new Set()).map((e) => e.id)).toContain("hocho");
    expect(searchEmoji(catalogue, "knife", exceptSet(catalogue, REACTION_EXCLUDED_IDS)).map((e) => e.id)).not.toContain("hocho");
  });
});

describe("EmojiPicker", () => {
  it("passes the chosen character on and lists it first among the recent ones", async () => {
    const onPick = vi.fn();
    const user = userEvent.setup();
    render(<EmojiPicker onPick={onPick} />);
    const search = screen.getByRole("searchbox", { name: "Buscar" });
    expect(search).toHaveFocus();
    await user.type(search, "thumbs up");
    await user.click(await screen.findByRole("button", { name: "Thumbs Up" }));
    expect(onPick).toHaveBeenCalledWith("👍");
    expect(readRecentEmoji()[0]).toBe("+1");
    await user.clear(search);
    const recent = await screen.findByRole("region", { name: "Recentes" });
    expect(within(recent).getByRole("button", { name: "Thumbs Up" })).toBeInTheDocument();
  });

  it("says so when nothing matches", async () => {
    const user = userEvent.setup();
    render(<EmojiPicker onPick={() => {}} />);
    await screen.findByRole("region", { name: "Sorrisos" });
    await user.type(screen.getByRole("searchbox"), "zzzznothing");
    expect(await screen.findByText("Nenhum emoji encontrado")).toBeInTheDocument();
  });

  it("leaves excluded emoji out of the recent list too, but keeps the recent section", async () => {
    localStorage.setItem(RECENT_EMOJI_KEY, JSON.stringify(["knife"]));
    const { unmount } = render(<EmojiPicker onPick={() => {}} exceptIds={REACTION_EXCLUDED_IDS} />);
    const recent = await screen.findByRole("region", { name: "Recentes" });
    expect(within(recent).queryByRole("button")).toBeNull();
    unmount();
    render(<EmojiPicker onPick={() => {}} />);
    await waitFor(() => expect(within(screen.getByRole("region", { name: "Recentes" })).getByRole("button", { name: "Hocho" })).toBeInTheDocument());
  });
});
