import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { toast } from "../ui/toast";
import { lengthAfterPaste, pasteGuard, textLimitMessage } from "./paste-guard";

describe("pastes past a field's limit", () => {
  it.each([
    ["at the end", "abc", null, null, "de", 5],
    ["over a selection", "abcdef", 1, 4, "x", 4],
    ["at the caret", "abc", 1, 1, "xyz", 6],
  ])("the length after a paste %s", (_, current, start, end, pasted, length) => {
    expect(lengthAfterPaste(current, start, end, pasted)).toBe(length);
  });

  it("refuses the whole paste, keeps the draft and says the limit in Portuguese", () => {
    const said = vi.spyOn(toast, "error").mockImplementation(() => "");
    render(<textarea aria-label="Título" defaultValue="Rascunho" onPaste={pasteGuard(20)} />);
    const field = screen.getByLabelText<HTMLTextAreaElement>("Título");
    field.setSelectionRange(8, 8);
    const fits = fireEvent.paste(field, { clipboardData: { getData: () => " curto" } });
    expect(fits).toBe(true);
    const refused = fireEvent.paste(field, { clipboardData: { getData: () => "x".repeat(5000) } });
    expect(refused).toBe(false);
    expect(field.value).toBe("Rascunho");
    expect(said).toHaveBeenCalledTimes(1);
    expect(said.mock.calls[0]![0]).toBe(textLimitMessage(20));
    expect(textLimitMessage(20_000)).toBe("O texto pode ter no máximo 20.000 caracteres.");
  });
});
