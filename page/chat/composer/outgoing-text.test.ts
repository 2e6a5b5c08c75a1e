import { describe, expect, it } from "vitest";
import type { MentionEntry } from "../mentions";
import { attachFiles } from "./attachment-rule";
import { outgoingContent, outgoingMentions, outgoingText } from "./outgoing-text";

const mariana: MentionEntry = { type: "mention", value: "Mariana Membro", user_id: 3, id: "abc" };
const file = (name: string, size = 1) => Object.defineProperty(new File(["x"], name), "size", { value: size }) as File;

describe("what a message sends", () => {
  it.each([
    ["1. \n", ""],
    ["- \ncompras", "compras"],
    ["  oi  ", "oi"],
    ["1. leite\n2. \n", "1. leite"],
  ])("text %j is sent as %j", (text, expected) => {
    expect(outgoingText(text)).toBe(expected);
  });

  it("sends nothing without text or files", () => {
    expect(outgoingContent("1. \n", [], [], "channel")).toBeNull();
    expect(outgoingContent("", [file("a.txt")], [], "channel")).toMatchObject({ medias: [expect.any(File)] });
  });

  it.each([
    ["@todos amanhã", "channel", [{ user_id: "all" }]],
    ["ALL: @ALL", "channel", [{ user_id: "all" }]],
    ["fale com ana@all.com", "channel", []],
    ["@todosmundo", "channel", []],
    ["@todos", "direct", []],
  ] as const)("%j in a %s names %j", (text, kind, expected) => {
    expect(outgoingMentions(text, [], kind).map(({ user_id }) => ({ user_id }))).toEqual(expected);
  });

  it("sends no mentions at all in a direct chat and keeps the picked people elsewhere", () => {
    expect(outgoingContent("oi @Mariana Membro", [], [mariana], "direct")?.mentions).toEqual([]);
    expect(outgoingContent("oi @Mariana Membro @todos", [], [mariana], "enterprise")?.mentions).toEqual([{ user_id: 3 }, { user_id: "all" }]);
  });
});

describe("the attachment rule", () => {
  it("adds 2 of 4 files to 8, refusing the one over 50 MiB first without counting it", () => {
    const attached = Array.from({ length: 8 }, (_, i) => file(`a${i}`));
    const outcome = attachFiles(attached, [file("grande.mp4", 60_000_000), file("b1"), file("b2"), file("b3")]);
    expect(outcome.tooLarge).toEqual(["grande.mp4"]);
    expect(outcome.added.map((added) => added.name)).toEqual(["b1", "b2"]);
    expect(outcome.files).toHaveLength(10);
    expect(outcome.overLimit).toBe(true);
  });

  it("takes a file of exactly 50 MiB", () => {
    expect(attachFiles([], [file("exato", 52_428_800)]).added).toHaveLength(1);
  });
});
