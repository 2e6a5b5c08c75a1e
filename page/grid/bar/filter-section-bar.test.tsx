import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { FilterSectionBar } from "./FilterSectionBar";
import type { FilterSection } from "./filter-section";

const sort = (over: Partial<NonNullable<FilterSection["sort"]>> = {}): NonNullable<FilterSection["sort"]> => ({
  order: "",
  setOrder: vi.fn(),
  sortBy: "",
  setSortBy: vi.fn(),
  ...over,
});

describe("FilterSectionBar, tabs variant", () => {
  it("with no filter items, a sort and one column opens on Ordenar with Filtros and Visualizar unavailable", async () => {
    const section: FilterSection = {
      variant: "tabs",
      sort: sort(),
      columnVisibility: { label: "Colunas", columns: [{ id: "title", label: "Título" }], visibility: {}, onToggle: vi.fn() },
    };
    render(<FilterSectionBar section={section} />);
    await userEvent.click(screen.getByRole("button", { name: "Filtros" }));
    const tabs = screen.getByRole("tablist");
    expect(within(tabs).getByRole("tab", { name: "Ordenar" }).getAttribute("aria-selected")).toBe("true");
    expect(within(tabs).getByRole("tab", { name: "Filtros" }).hasAttribute("disabled")).toBe(true);
    expect(within(tabs).getByRole("tab", { name: "Visualizar" }).hasAttribute("disabled")).toBe(true);
    await userEvent.hover(within(tabs).getByRole("tab", { name: "Visualizar" }).parentElement!);
    expect((await screen.findAllByText("Indisponível nesta visualização")).length).toBeGreaterThan(0);
  });

  it("choosing the active sort again goes back to the view's default sort", async () => {
    const s = sort({ order: "desc", sortBy: "created_at", defaultOrder: "asc", defaultSortBy: "sort" });
    render(<FilterSectionBar section={{ variant: "tabs", sort: s }} />);
    await userEvent.click(screen.getByRole("button", { name: "Filtros" }));
    await userEvent.click(screen.getByRole("option", { name: /Data de criação ↓/ }));
    expect(s.setSortBy).toHaveBeenCalledWith("sort");
    expect(s.setOrder).toHaveBeenCalledWith("asc");
  });
});

describe("FilterSectionBar, reset", () => {
  it("Redefinir shows for a hidden column alone, clears the search and shows every column again", async () => {
    const onToggle = vi.fn();
    const onResetFilters = vi.fn();
    const search = { committedValue: "", onChange: vi.fn(), onClear: vi.fn() };
    const section: FilterSection = {
      search,
      onResetFilters,
      columnVisibility: { label: "Colunas", columns: [{ id: "title", label: "Título" }, { id: "due", label: "Vencimento" }], visibility: { due: false }, onToggle },
    };
    render(<FilterSectionBar section={section} />);
    await userEvent.click(screen.getByRole("button", { name: "Redefinir" }));
    expect(onResetFilters).toHaveBeenCalledOnce();
    expect(search.onChange).toHaveBeenCalledWith("");
    expect(search.onClear).toHaveBeenCalledOnce();
    expect(onToggle.mock.calls).toEqual([["title", true], ["due", true]]);
  });

  it("has no Redefinir while nothing of the view is set", () => {
    render(<FilterSectionBar section={{ onResetFilters: vi.fn(), search: { committedValue: "", onChange: vi.fn(), onClear: vi.fn() } }} />);
    expect(screen.queryByRole("button", { name: "Redefinir" })).toBeNull();
  });
});
