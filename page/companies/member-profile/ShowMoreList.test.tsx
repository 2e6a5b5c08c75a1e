import "../../core/translations/translations";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { ShowMoreList } from "./ShowMoreList";

describe("a profile list", () => {
  it("shows ten of eleven entries, then all of them and 'Ver menos'", async () => {
    const items = Array.from({ length: 11 }, (_, index) => `Atividade ${index + 1}`);
    render(<ShowMoreList items={items} label="lista" empty="nada" render={(item) => <li key={item}>{item}</li>} />);
    expect(screen.getAllByRole("listitem")).toHaveLength(10);
    await userEvent.click(screen.getByRole("button", { name: "Ver mais" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(11);
    expect(screen.getByRole("button", { name: "Ver menos" })).toBeTruthy();
  });

  it("shows the empty text and no toggle for a short list", () => {
    render(<ShowMoreList items={[]} label="lista" empty="Nenhuma atividade recente." render={() => null} />);
    expect(screen.getByText("Nenhuma atividade recente.")).toBeTruthy();
    expect(screen.queryByRole("button")).toBeNull();
  });
});
