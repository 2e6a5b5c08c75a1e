import { render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { describe, expect, it } from "vitest";
import { pendingPage } from "./lazy-page";

function at(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/c/:id/chat/directories" element={pendingPage("ChatDirectoriesPage")}>
          <Route path="people" element={pendingPage("DirectoryList:people")} />
        </Route>
      </Routes>
    </MemoryRouter>,
  );
}

describe("a screen not available yet", () => {
  it("says so in the product's words, never with its code name or address", async () => {
    const { container } = at("/c/42/chat/directories");
    expect(await screen.findByText("Em breve")).toBeTruthy();
    expect(container.textContent).not.toMatch(/ChatDirectoriesPage|\/c\/42|42/);
    expect(container.querySelector('[data-page="ChatDirectoriesPage"]')).not.toBeNull();
  });

  it("shows one empty state when its matched child is not available either", async () => {
    const { container } = at("/c/42/chat/directories/people");
    expect(await screen.findByText("Em breve")).toBeTruthy();
    expect(screen.getAllByText("Em breve")).toHaveLength(1);
    expect(container.querySelector('[data-page="DirectoryList:people"]')).not.toBeNull();
  });
});
