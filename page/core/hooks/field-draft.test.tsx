import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useFieldDraft } from "./field-draft";

const draftOf = (value: string) => renderHook(({ value }) => useFieldDraft(value), { initialProps: { value } });

describe("a field's draft", () => {
  it("follows the value while nothing is typed, and leaving it then sends nothing", () => {
    const field = draftOf("old@x.test");
    field.rerender({ value: "new@x.test" });
    expect(field.result.current.draft).toBe("new@x.test");
    const save = vi.fn();
    act(() => field.result.current.commit(save));
    expect(save).not.toHaveBeenCalled();
  });

  it("keeps what is typed over a newer value and sends it on leaving; then follows again", () => {
    const field = draftOf("a");
    act(() => field.result.current.edit("typed"));
    field.rerender({ value: "b" });
    expect(field.result.current.draft).toBe("typed");
    const save = vi.fn(() => true);
    act(() => field.result.current.commit(save));
    expect(save).toHaveBeenCalledWith("typed");
    field.rerender({ value: "c" });
    expect(field.result.current.draft).toBe("c");
  });

  it.each([
    ["typed back to the value", "a", undefined, "a", false],
    ["refused by the save", "typed", false, "typed", true],
  ])("%s", (_, typed, answer, shown, sent) => {
    const field = draftOf("a");
    act(() => field.result.current.edit(typed));
    const save = vi.fn(() => answer);
    act(() => field.result.current.commit(save));
    expect(save).toHaveBeenCalledTimes(sent ? 1 : 0);
    expect(field.result.current.draft).toBe(shown);
    expect(field.result.current.edited).toBe(answer === false);
  });

  it("keeps a text typed while an earlier one was being saved", async () => {
    const field = draftOf("a");
    let done!: (ok: boolean) => void;
    act(() => field.result.current.edit("first"));
    act(() => field.result.current.commit(() => new Promise<boolean>((resolve) => (done = resolve))));
    act(() => field.result.current.edit("second"));
    await act(async () => done(true));
    expect(field.result.current.draft).toBe("second");
  });
});
