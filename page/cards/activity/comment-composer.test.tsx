import "@testing-library/jest-dom/vitest";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { CommentComposer } from "./CommentComposer";
import { insertAtSelection } from "./MentionField";

// The picker's catalogue is its own concern; here it only hands an emoji back.
vi.mock("../../chat", () => ({
  EmojiPicker: ({ onPick }: { onPick: (emoji: string) => void }) => (
    <button type="button" onClick={() => onPick("🎉")}>
      festa
    </button>
  ),
}));

describe("inserting at the selection", () => {
  it.each([
    ["abcd", 2, 2, "ab🎉cd", 4],
    ["abcd", 1, 3, "a🎉d", 3],
    ["", 0, 0, "🎉", 2],
    ["ab", 9, 9, "ab🎉", 4],
  ])("%j from %i to %i gives %j with the caret at %i", (text, start, end, expected, caret) => {
    expect(insertAtSelection(text, start, end, "🎉")).toEqual({ text: expected, caret });
  });
});

describe("the comment composer's emoji button", () => {
  it("puts the chosen emoji where the caret was and sends it with the text", async () => {
    const user = userEvent.setup();
    const onSend = vi.fn(() => true);
    render(<CommentComposer user={{ name: "Eu" }} people={[]} onSend={onSend} />);
    const field = screen.getByRole("textbox");
    await user.type(field, "bom dia");
    (field as HTMLTextAreaElement).setSelectionRange(3, 3);
    await user.click(screen.getByRole("button", { name: "Emoji" }));
    await user.click(await screen.findByRole("button", { name: "festa" }));
    expect(field).toHaveValue("bom🎉 dia");
    expect(screen.queryByRole("button", { name: "festa" })).not.toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: /Enviar|send_text/ }));
    expect(onSend).toHaveBeenCalledWith({ text: "bom🎉 dia", files: [], mentions: [] });
  });
});
