import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { beforeAll, describe, expect, it } from "vitest";
import { i18n, translationsReady } from "../../core/translations";
import { DueDateChip } from "./chips";

function Chip({ saved }: { saved: Array<string | null> }) {
  const [due, setDue] = useState<string | null>("2027-03-10 09:00:00");
  return (
    <DueDateChip
      dueDate={due}
      overdueFromService={false}
      canEdit
      onChoose={async (next) => {
        saved.push(next);
        setDue(next);
        return true;
      }}
    />
  );
}

beforeAll(async () => {
  await translationsReady;
  await i18n.changeLanguage("pt-BR");
});

describe("the panel's due-date chip", () => {
  it("takes a time typed in one go (14:30) and stays open with the field focused until it is left", async () => {
    const saved: Array<string | null> = [];
    render(<Chip saved={saved} />);
    await userEvent.click(screen.getByRole("button", { name: /Prazo/ }));
    const hours = await screen.findByRole("textbox", { name: "Horas" });
    await userEvent.click(hours);
    await userEvent.keyboard("14:30");
    const minutes = screen.getByRole("textbox", { name: "Minutos" });
    expect(document.activeElement).toBe(minutes);
    await waitFor(() => expect(saved.at(-1)).toBe("2027-03-10 14:30:00"));
    expect(screen.getByRole("textbox", { name: "Horas" })).toBeTruthy();
    await userEvent.keyboard("{Enter}");
    expect(screen.getByText("10/03 14:30")).toBeTruthy();
  });
});
