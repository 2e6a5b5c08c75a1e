import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useLayoutEffect, useState, type ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

// each case starts as a page's first screen does: the module's state fresh
beforeEach(() => vi.resetModules());

/** The trigger's attributes as the first commit drew it, before any effect ran. */
function FirstCommit({ children, seen }: { children: ReactNode; seen: (attributes: Record<string, string>) => void }) {
  useLayoutEffect(() => {
    const trigger = document.querySelector("[data-testid=trigger]")!;
    seen(Object.fromEntries([...trigger.attributes].map((a) => [a.name, a.value])));
  }, [seen]);
  return children;
}

const SHARED = ["aria-haspopup", "aria-expanded", "data-state", "data-slot", "class", "type"];

describe("parts drawn with the first screen", () => {
  it.each([
    {
      name: "a menu opens from its trigger",
      part: async () => {
        const { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } = await import("./dropdown-menu");
        return (
          <DropdownMenu>
            <DropdownMenuTrigger data-testid="trigger" className="pill">
              Mais
            </DropdownMenuTrigger>
            <DropdownMenuContent>
              <DropdownMenuItem>Renomear</DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
        );
      },
      open: () => userEvent.click(screen.getByTestId("trigger")),
      shown: () => screen.findByRole("menuitem", { name: "Renomear" }),
    },
    {
      name: "a popover opens from its trigger",
      part: async () => {
        const { Popover, PopoverContent, PopoverTrigger } = await import("./popover");
        return (
          <Popover>
            <PopoverTrigger data-testid="trigger">Filtros</PopoverTrigger>
            <PopoverContent>Campos</PopoverContent>
          </Popover>
        );
      },
      open: () => userEvent.click(screen.getByTestId("trigger")),
      shown: () => screen.findByText("Campos"),
    },
    {
      name: "a tooltip shows on its trigger's focus",
      part: async () => {
        const { Tooltip, TooltipContent, TooltipTrigger } = await import("./tooltip");
        return (
          <Tooltip>
            <TooltipTrigger asChild>
              <button data-testid="trigger" type="button" aria-label="Ajuda" />
            </TooltipTrigger>
            <TooltipContent>Suporte</TooltipContent>
          </Tooltip>
        );
      },
      open: () => userEvent.tab(),
      shown: () => screen.findByRole("tooltip", { name: "Suporte" }),
    },
  ])("$name, drawn closed alike before and after the part is in", async ({ part, open, shown }) => {
    const element = await part();
    let first: Record<string, string> | undefined;
    render(<FirstCommit seen={(attributes) => void (first ??= attributes)}>{element}</FirstCommit>);
    const trigger = screen.getByTestId("trigger");
    const full = Object.fromEntries([...trigger.attributes].map((a) => [a.name, a.value]));
    // the first commit has no Radix behind the trigger yet: no id or aria-controls, the same closed look otherwise
    expect(first!.id).toBeUndefined();
    for (const name of SHARED) expect(first![name], name).toBe(full[name]);
    await open();
    expect(await shown()).toBeTruthy();
  });

  it.each([
    {
      name: "a menu",
      part: async () => {
        const { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } = await import("./dropdown-menu");
        return (
          <DropdownMenu>
            <DropdownMenuTrigger data-testid="trigger">Mais</DropdownMenuTrigger>
            <DropdownMenuContent>
              <DropdownMenuItem>Renomear</DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
        );
      },
      shown: () => screen.findByRole("menuitem", { name: "Renomear" }),
    },
    {
      name: "a popover its host holds open",
      part: async () => {
        const { Popover, PopoverContent, PopoverTrigger } = await import("./popover");
        function Filters() {
          const [open, setOpen] = useState(false);
          return (
            <Popover open={open} onOpenChange={setOpen}>
              <PopoverTrigger data-testid="trigger">Filtros</PopoverTrigger>
              <PopoverContent>Campos</PopoverContent>
            </Popover>
          );
        }
        return <Filters />;
      },
      shown: () => screen.findByText("Campos"),
    },
  ])("$name clicked before its part is in opens all the same", async ({ part, shown }) => {
    const element = await part();
    // the click lands in the first commit, while the trigger is still the plain one
    function ClickAtOnce({ children }: { children: ReactNode }) {
      useLayoutEffect(() => screen.getByTestId("trigger").click(), []);
      return children;
    }
    render(<ClickAtOnce>{element}</ClickAtOnce>);
    expect(await shown()).toBeTruthy();
  });

  it("a closed dialog mounts its content only when it first opens, and opens again after closing", async () => {
    const { Dialog, DialogContent, DialogTitle } = await import("./dialog");
    function NewColumn() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            Novo
          </button>
          <Dialog open={open} onOpenChange={setOpen}>
            <DialogContent>
              <DialogTitle>Nova coluna</DialogTitle>
            </DialogContent>
          </Dialog>
        </>
      );
    }
    render(<NewColumn />);
    expect(screen.queryByText("Nova coluna")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Novo" }));
    expect(await screen.findByRole("dialog")).toBeTruthy();
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await userEvent.click(screen.getByRole("button", { name: "Novo" }));
    expect(await screen.findByRole("dialog")).toBeTruthy();
  });
});
