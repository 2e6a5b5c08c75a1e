import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { TaskTemplatesSplitButton } from "./TaskTemplatesSplitButton";
import type { TaskTemplateItem, TaskTemplatesMenu } from "./use-environment-task-templates";
import { menuItemOf } from "./use-environment-task-templates";

const item = (id: number, name: string, more: Partial<TaskTemplateItem> = {}): TaskTemplateItem => ({
  id,
  name,
  icon: null,
  isDefault: false,
  recurrent: false,
  recurrentInfo: null,
  canManage: true,
  ...more,
});

function renderMenu(items: TaskTemplateItem[], more: Partial<TaskTemplatesMenu> = {}) {
  const templates: TaskTemplatesMenu = {
    environmentName: "Produto",
    isLoading: false,
    items,
    onSelect: vi.fn(),
    onSelectBlank: vi.fn(),
    onEdit: vi.fn(),
    onSetDefault: vi.fn(),
    onSetVazioDefault: vi.fn(),
    onConfigureRecurrence: vi.fn(),
    onDelete: vi.fn(),
    ...more,
  };
  const main = vi.fn();
  render(
    <QueryClientProvider client={new QueryClient()}>
      <TaskTemplatesSplitButton label="Novo" onClick={main} templates={templates} />
    </QueryClientProvider>,
  );
  return { templates, main };
}

const openMenu = async () => {
  await userEvent.click(screen.getByRole("button", { name: "Modelos de tarefa" }));
  return screen.getByRole("menu", { name: "Modelos de tarefa" });
};
const row = (menu: HTMLElement, name: string) => within(menu).getByText(name).closest<HTMLElement>('[data-slot="template-row"]')!;

describe("TaskTemplatesSplitButton", () => {
  it("creates a task from a row's click or Enter; editing is its own action", async () => {
    const { templates, main } = renderMenu([item(1, "Relato de bug")]);
    await userEvent.click(screen.getByRole("button", { name: "Novo" }));
    expect(main).toHaveBeenCalledOnce();

    let menu = await openMenu();
    expect(menu.textContent).toContain("Modelos · Produto");
    await userEvent.click(row(menu, "Relato de bug"));
    expect(templates.onSelect).toHaveBeenCalledWith(1);
    expect(templates.onEdit).not.toHaveBeenCalled();

    menu = await openMenu();
    row(menu, "Relato de bug").focus();
    await userEvent.keyboard("{Enter}");
    expect(templates.onSelect).toHaveBeenCalledTimes(2);

    menu = await openMenu();
    await userEvent.click(within(row(menu, "Relato de bug")).getByRole("button", { name: "Opções" }));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Editar" }));
    expect(templates.onEdit).toHaveBeenCalledWith(1);
    expect(templates.onSelect).toHaveBeenCalledTimes(2);
  });

  it("offers options only on templates the person may manage, and marks the default", async () => {
    renderMenu([item(1, "Meu modelo", { isDefault: true }), item(2, "De outra pessoa", { canManage: false })]);
    const menu = await openMenu();
    expect(within(row(menu, "Meu modelo")).getByText("Padrão")).toBeTruthy();
    expect(within(row(menu, "De outra pessoa")).queryByRole("button", { name: "Opções" })).toBeNull();
    await userEvent.click(within(row(menu, "Meu modelo")).getByRole("button", { name: "Opções" }));
    expect(await screen.findByRole("menuitem", { name: "Remover padrão" })).toBeTruthy();
  });

  it("gives the blank row the default badge, without options, when no template is default", async () => {
    const { templates } = renderMenu([item(1, "Relato de bug")]);
    const menu = await openMenu();
    const blank = menu.querySelector<HTMLElement>('[data-template="blank"]')!;
    expect(within(blank).getByText("Padrão")).toBeTruthy();
    expect(within(blank).queryByRole("button", { name: "Opções" })).toBeNull();
    await userEvent.click(blank);
    expect(templates.onSelectBlank).toHaveBeenCalledOnce();
  });

  it("shows the hint without templates", async () => {
    renderMenu([]);
    expect((await openMenu()).textContent).toContain("Nenhum modelo ainda.");
  });

  it("asks with the recurrent wording before deleting a recurrent template", async () => {
    const { templates } = renderMenu([item(3, "Fechamento do mês", { recurrent: true })]);
    const menu = await openMenu();
    await userEvent.click(within(row(menu, "Fechamento do mês")).getByRole("button", { name: "Opções" }));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Excluir" }));
    const confirm = await screen.findByRole("alertdialog");
    expect(confirm.textContent).toContain("Excluir modelo recorrente?");
    await userEvent.click(within(confirm).getByRole("button", { name: "Excluir" }));
    expect(templates.onDelete).toHaveBeenCalledWith(3);
  });

  it("opens a template's recurrence without a rule at weekly, Monday, 09:00 and hands the rule back", async () => {
    const { templates } = renderMenu([item(4, "Sem regra")]);
    const menu = await openMenu();
    await userEvent.click(within(row(menu, "Sem regra")).getByRole("button", { name: "Opções" }));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Recorrência" }));
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Resumo: Semanalmente (Seg) às 09:00");
    await userEvent.click(within(dialog).getByRole("button", { name: "Salvar" }));
    expect(templates.onConfigureRecurrence).toHaveBeenCalledWith(4, { frequency: "weekly", interval: 1, quantity: 1, time: "09:00", week_days: [1] });
  });
});

describe("menuItemOf", () => {
  const model = { id: 1, name: "x", is_default: false, recurrent: false, created_by: 5 };
  it.each([
    ["an owner or manager, anyone's template", true, 9, true],
    ["a member, their own template", false, 5, true],
    ["a member, someone else's template", false, 9, false],
    ["a member not known yet", false, null, false],
  ])("%s", (_name, staff, userId, canManage) => {
    expect(menuItemOf(model, staff, userId).canManage).toBe(canManage);
  });
});
