import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { format, subDays } from "date-fns";
import { describe, expect, it, vi } from "vitest";
import { FilterItemControl } from "./FilterItemControl";
import type { FilterItem } from "./filter-section";

describe("date-range-group", () => {
  it("choosing Últimos 7 dias twice for the same type sets and then clears the range", async () => {
    const onChange = vi.fn();
    const group = (from: string, to: string): FilterItem => ({
      key: "dates",
      label: "Datas",
      type: "date-range-group",
      items: [{ key: "due", label: "Vencimento", color: "#3b82f6", from, to, onChange }],
    });
    const { rerender } = render(<FilterItemControl item={group("", "")} />);
    await userEvent.click(screen.getByRole("button", { name: "Datas" }));
    // nothing is set, so no type is chosen yet and the presets wait
    expect(screen.getByRole("button", { name: "Últimos 7 dias" }).hasAttribute("disabled")).toBe(true);
    await userEvent.click(screen.getByRole("radio", { name: /Vencimento/ }));
    await userEvent.click(screen.getByRole("button", { name: "Últimos 7 dias" }));
    const today = new Date();
    const range = [format(subDays(today, 6), "yyyy-MM-dd"), format(today, "yyyy-MM-dd")];
    expect(onChange).toHaveBeenLastCalledWith(...range);
    rerender(<FilterItemControl item={group(range[0]!, range[1]!)} />);
    await userEvent.click(screen.getByRole("button", { name: "Últimos 7 dias" }));
    expect(onChange).toHaveBeenLastCalledWith("", "");
  });
});

describe("multi-user-select", () => {
  it("lists all first, the people by name and Sem responsável last; a search ranks and hides", async () => {
    const item: FilterItem = {
      key: "responsible",
      label: "Responsável",
      type: "multi-user-select",
      allLabel: "Todos",
      options: [
        { value: "2", name: "Sergio" },
        { value: "1", name: "Ana" },
      ],
      value: [],
      onChange: vi.fn(),
    };
    render(<FilterItemControl item={item} />);
    await userEvent.click(screen.getByRole("button", { name: "Responsável" }));
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual(["Todos", "Ana", "Sergio", "Sem responsável"]);
    await userEvent.type(screen.getByRole("textbox", { name: "Responsável" }), "se");
    expect(screen.getAllByRole("option").map((o) => o.textContent)).toEqual(["Sergio", "Sem responsável"]);
  });
});
