// The sort panel's list: the misuse errors of `Sortable`, and the entry "Adicionar ordenação" adds.
import { render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { withAddedSort } from "./DataGridSortMenu";
import { itemIdsOf, Sortable, SortableContent, SortableItem, SortableItemHandle } from "./Sortable";

describe("Sortable", () => {
  it("names items by themselves, or by getItemValue for records", () => {
    expect(itemIdsOf(["a", "b"])).toEqual(["a", "b"]);
    expect(itemIdsOf([{ id: "x" }], (item) => item.id)).toEqual(["x"]);
    expect(() => itemIdsOf([{ id: "x" }])).toThrow("getItemValue is required when using array of objects");
  });

  it.each([
    ["an item outside its list", () => <SortableItem value="a" />, "`SortableItem` must be within `Sortable`"],
    ["a handle outside its item", () => <Sortable value={["a"]}><SortableItemHandle /></Sortable>, "`SortableItemHandle` must be within `SortableItem`"],
    ["content outside its list", () => <SortableContent />, "`SortableContent` must be within `Sortable`"],
    ["an item with an empty value", () => <Sortable value={[""]}><SortableItem value="" /></Sortable>, "`SortableItem` value cannot be an empty string"],
  ])("refuses %s", (_case, Part, message) => {
    const quiet = vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => render(<Part />)).toThrow(message);
    quiet.mockRestore();
  });

  it("draws its items with their handles", () => {
    const { container } = render(
      <Sortable value={["a", "b"]}>
        <SortableContent>
          {["a", "b"].map((id) => (
            <SortableItem key={id} value={id}>
              <SortableItemHandle aria-label={`move ${id}`} />
            </SortableItem>
          ))}
        </SortableContent>
      </Sortable>,
    );
    expect(container.querySelectorAll('[data-slot="sortable-item"]')).toHaveLength(2);
    expect(container.querySelector('[data-slot="sortable-item-handle"]')?.getAttribute("aria-roledescription")).toBe("sortable");
  });
});

describe("adding a sort", () => {
  it.each([
    ["to none", [], ["name", "age"], [{ id: "name", desc: false }]],
    ["after the sorted ones", [{ id: "name", desc: true }], ["name", "age", "role"], [{ id: "name", desc: true }, { id: "age", desc: false }]],
    ["when every column is sorted", [{ id: "name", desc: false }], ["name"], [{ id: "name", desc: false }]],
  ])("%s", (_case, sorting, sortable, expected) => expect(withAddedSort(sorting, sortable)).toEqual(expected));
});
