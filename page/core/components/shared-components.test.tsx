import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { TooltipProvider } from "../ui";
import { Corfirm, folderChoiceArguments } from "./Corfirm";
import { UserAvatarStack } from "./UserAvatar";

describe("Corfirm", () => {
  it.each([
    ["all", [undefined, [1, 2]]],
    ["folder_only", [[1, 2], undefined]],
  ] as const)("folder with notes, %s → %j", (choice, args) => expect(folderChoiceArguments(choice, [{ id: 1 }, { id: 2 }])).toEqual(args));

  it("passes nothing without folder notes", () => expect(folderChoiceArguments("all", [])).toEqual([]));

  it("confirms with the kept note ids first when the folder alone is deleted", async () => {
    const onConfirm = vi.fn();
    render(<Corfirm isOpen setIsOpen={() => undefined} onCancel={() => undefined} onConfirm={onConfirm} title="Excluir pasta" folderNotes={[{ id: 7 }, { id: 8 }]} />);
    await userEvent.click(screen.getByRole("button", { name: /Excluir apenas a pasta/ }));
    await userEvent.click(screen.getByRole("button", { name: "Excluir" }));
    expect(onConfirm).toHaveBeenCalledWith([7, 8], undefined);
  });

  it("opens the follow-up dialog instead when dependent items exist", async () => {
    const onConfirm = vi.fn();
    const followUp = vi.fn();
    render(<Corfirm isOpen setIsOpen={() => undefined} onCancel={() => undefined} onConfirm={onConfirm} title="Excluir" dependentItemsCount={2} setFollowupModalOpen={followUp} />);
    await userEvent.keyboard("{Enter}");
    expect(followUp).toHaveBeenCalledWith(true);
    expect(onConfirm).not.toHaveBeenCalled();
  });
});

describe("UserAvatarStack", () => {
  it("shows the first three of five and +2", () => {
    const users = ["Ana", "Bia", "Caio", "Davi", "Eva"].map((name, id) => ({ id, name }));
    render(
      <TooltipProvider>
        <UserAvatarStack users={users} max={3} />
      </TooltipProvider>,
    );
    expect(document.querySelectorAll("[data-slot=user-avatar]")).toHaveLength(3);
    expect(screen.getByText("+2")).toBeTruthy();
  });

  it("with its tooltips drawn closed, is the same markup as the live stack before a tooltip opens", () => {
    const users = ["Ana", "Bia", "Caio", "Davi"].map((name, id) => ({ id, name }));
    // each element as its tag and its attributes in name order
    const shape = (root: Element) =>
      [root, ...root.querySelectorAll("*")].map((element) => [element.tagName, ...[...element.attributes].map((a) => `${a.name}=${a.value}`).sort()].join(" "));
    const live = render(<UserAvatarStack users={users} max={3} asButtons />).container.firstElementChild!;
    const closed = render(<UserAvatarStack users={users} max={3} asButtons closedTooltips />).container.firstElementChild!;
    expect(shape(closed)).toEqual(shape(live));
    expect(shape(live).filter((line) => line.includes("data-state=closed"))).toHaveLength(4);
  });
});
