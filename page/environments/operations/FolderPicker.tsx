import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Check, ChevronsUpDown, Folder as FolderIcon } from "lucide-react";
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { Command, CommandEmpty, CommandInput, CommandItem, CommandList } from "../../core/ui/command";
import type { FolderChoice } from "./folder-tree";

/** The picker of the folder an environment goes in: every folder as its path, indented by depth; picking the chosen one clears it. */
export function FolderPicker({ choices, value, onChange, label, emptyText }: { choices: FolderChoice[]; value: number | null; onChange: (id: number | null) => void; label: string; emptyText: string }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const chosen = choices.find((c) => c.id === value);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button type="button" variant="outline" role="combobox" aria-label={label} className="w-full justify-between font-normal">
          <span className={cn("truncate", !chosen && "text-muted-foreground")}>{chosen?.path ?? emptyText}</span>
          <ChevronsUpDown className="size-4 opacity-50" aria-hidden="true" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-(--radix-popover-trigger-width) p-0">
        <Command>
          <CommandInput placeholder={t("search_text", "Pesquisar")} />
          <CommandList>
            <CommandEmpty>{t("no_folder_found", "Nenhuma pasta encontrada.")}</CommandEmpty>
            {choices.map((choice) => (
              <CommandItem
                key={choice.id}
                value={`${choice.path} ${choice.id}`}
                onSelect={() => {
                  onChange(choice.id === value ? null : choice.id);
                  setOpen(false);
                }}
              >
                <span style={{ paddingLeft: choice.depth * 12 }} className="flex min-w-0 flex-1 items-center gap-2">
                  <FolderIcon className="size-4 shrink-0" aria-hidden="true" />
                  <span className="truncate">{choice.path}</span>
                </span>
                {choice.id === value && <Check className="size-4" aria-hidden="true" />}
              </CommandItem>
            ))}
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
