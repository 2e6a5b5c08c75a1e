import "@testing-library/jest-dom/vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ToolbarSearch } from "./ToolbarSearch";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

const box = () => screen.getByRole("textbox", { name: "Pesquisar" });
const typeInto = (text: string) => fireEvent.change(box(), { target: { value: text } });

describe("toolbar search", () => {
  it("hands on the trimmed text once typing pauses, and keeps the spaces being typed", () => {
    const onSearch = vi.fn();
    const { rerender } = render(<ToolbarSearch value="" onSearch={onSearch} />);
    typeInto(" log");
    typeInto(" login ");
    act(() => vi.advanceTimersByTime(299));
    expect(onSearch).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onSearch).toHaveBeenCalledExactlyOnceWith("login");
    rerender(<ToolbarSearch value="login" onSearch={onSearch} />);
    expect(box()).toHaveValue(" login ");
  });

  it("clears at once, by the button or by emptying the box", () => {
    const onSearch = vi.fn();
    render(<ToolbarSearch value="abc" onSearch={onSearch} />);
    fireEvent.click(screen.getByRole("button", { name: "Limpar" }));
    expect(onSearch).toHaveBeenCalledExactlyOnceWith("");
    expect(box()).toHaveValue("");
    typeInto("x");
    typeInto("  ");
    expect(onSearch).toHaveBeenLastCalledWith("");
    act(() => vi.runOnlyPendingTimers());
    expect(onSearch).toHaveBeenCalledTimes(2);
  });

  it("follows a search changed from outside", () => {
    const { rerender } = render(<ToolbarSearch value="abc" onSearch={vi.fn()} />);
    rerender(<ToolbarSearch value="" onSearch={vi.fn()} />);
    expect(box()).toHaveValue("");
    expect(screen.queryByRole("button", { name: "Limpar" })).toBeNull();
  });
});
