import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { Enterprise } from "../types";
import { ConnectionInviteCard } from "./ConnectionInviteCard";

const company = (id: number, name: string) => ({ id, uuid: `uuid-${id}`, name, photo: null, color: null }) as unknown as Enterprise;
const invite = { uuid: "inv-1", company: { name: "Demo", photo: null, color: null }, inviter: "Olívia Dono" };

function show(active: Enterprise[], pickedId?: number) {
  const onAccept = vi.fn();
  render(<ConnectionInviteCard invite={invite} activeCompanies={active} pickedId={pickedId} onPick={vi.fn()} busy={false} onAccept={onAccept} onReject={vi.fn()} />);
  return { onAccept, accept: screen.getByRole("button", { name: "Aceitar" }) };
}

describe("the company choice of a received connection invitation", () => {
  it("with one active company has it chosen: its name shows and accepting uses it", async () => {
    const { accept, onAccept } = show([company(1, "Demo Filial")]);
    expect(screen.getByText("Demo Filial")).toBeTruthy();
    expect(accept).toHaveProperty("disabled", false);
    await userEvent.click(accept);
    expect(onAccept).toHaveBeenCalledWith(expect.objectContaining({ id: 1 }));
  });

  it("with several and none chosen offers the menu and keeps accepting disabled, saying why", async () => {
    const { accept } = show([company(1, "Demo Filial"), company(2, "Outra")]);
    expect(screen.getByRole("button", { name: /Selecione uma empresa/ })).toBeTruthy();
    expect(accept).toHaveProperty("disabled", true);
    await userEvent.hover(accept.parentElement as HTMLElement);
    expect((await screen.findAllByText("Primeiro você deve selecionar uma empresa")).length).toBeGreaterThan(0);
  });

  it("with several and one picked shows it and may accept", () => {
    const { accept } = show([company(1, "Demo Filial"), company(2, "Outra")], 2);
    expect(screen.getByRole("button", { name: /Outra/ })).toBeTruthy();
    expect(accept).toHaveProperty("disabled", false);
  });

  it("with no active company shows no choice and cannot accept", () => {
    const { accept } = show([]);
    expect(screen.queryByRole("button", { name: /Selecione uma empresa/ })).toBeNull();
    expect(accept).toHaveProperty("disabled", true);
  });
});
