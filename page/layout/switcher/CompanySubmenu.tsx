import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { useTranslation } from "react-i18next";
import { Check, Loader2, Plus, Search, X } from "lucide-react";
import { companyGlance, type Enterprise } from "../../companies";
import { cn, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuSub, DropdownMenuSubContent, DropdownMenuSubTrigger } from "../../core/ui";
import { useScrollEdges } from "../use-scroll-restore";
import { COMPANY_SEARCH_THRESHOLD, companiesMatching, isPrintableKey, isSameCompany, typeAtCaret } from "./company-list";

export function CompanyBadge({ company, className }: { company: Enterprise | null; className?: string }) {
  const glance = companyGlance(company);
  return (
    <span
      className={cn("flex size-6 shrink-0 items-center justify-center overflow-hidden rounded-md text-[11px] font-bold text-white", className)}
      style={{ backgroundColor: glance.color }}
    >
      {glance.photo ? <img src={glance.photo} alt="" className="size-full object-cover" /> : glance.letter}
    </span>
  );
}

/** The scrolling list, shaded at the edges while more lies above or below; it mounts with the open submenu. */
function ShadedList({ children }: { children: ReactNode }) {
  const list = useRef<HTMLDivElement>(null);
  const edges = useScrollEdges(list);
  return (
    <div
      ref={list}
      data-slot="company-list"
      data-above={edges.above || undefined}
      data-below={edges.below || undefined}
      className={cn(
        "max-h-72 overflow-y-auto",
        edges.above && "shadow-[inset_0_10px_8px_-8px_rgb(0_0_0/0.12)]",
        edges.below && "shadow-[inset_0_-10px_8px_-8px_rgb(0_0_0/0.12)]",
        edges.above && edges.below && "shadow-[inset_0_10px_8px_-8px_rgb(0_0_0/0.12),inset_0_-10px_8px_-8px_rgb(0_0_0/0.12)]",
      )}
    >
      {children}
    </div>
  );
}

export interface CompanySubmenuProps {
  current: Enterprise | null;
  companies: Enterprise[];
  switching: boolean;
  /** No "Adicionar novo" while a company of the user is still being set up. */
  canCreate: boolean;
  creating: boolean;
  onChoose: (company: Enterprise) => void;
  onCreate: () => void;
  onWorkspaces: () => void;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** The list of the user's companies, with a search once there are many. */
export function CompanySubmenu({ current, open, onOpenChange, ...panel }: CompanySubmenuProps) {
  const { t } = useTranslation();
  return (
    <DropdownMenuSub open={open} onOpenChange={onOpenChange}>
      <DropdownMenuSubTrigger data-slot="company-submenu-trigger">
        <CompanyBadge company={current} />
        <span className="truncate">{current?.name ?? t("my_companies", "Meus espaços de trabalho")}</span>
      </DropdownMenuSubTrigger>
      <DropdownMenuSubContent data-slot="company-submenu" className="w-72 p-1">
        <CompanyPanel current={current} onClose={() => onOpenChange(false)} {...panel} />
      </DropdownMenuSubContent>
    </DropdownMenuSub>
  );
}

type PanelProps = Omit<CompanySubmenuProps, "open" | "onOpenChange"> & { onClose: () => void };

/** The submenu's content; it lives only while the submenu is open, so its search starts empty each time. */
function CompanyPanel({ current, companies, switching, canCreate, creating, onChoose, onCreate, onWorkspaces, onClose }: PanelProps) {
  const { t } = useTranslation();
  const [search, setSearch] = useState("");
  const field = useRef<HTMLInputElement>(null);
  const searchable = companies.length > COMPANY_SEARCH_THRESHOLD;
  const shown = searchable ? companiesMatching(companies, search) : companies;

  useEffect(() => {
    if (!searchable) return;
    const frame = requestAnimationFrame(() => field.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [searchable]);

  // A character typed anywhere in the list goes into the search field, at its caret.
  const typeIntoSearch = (event: KeyboardEvent<HTMLDivElement>) => {
    const input = field.current;
    if (!searchable || !input || event.target === input || !isPrintableKey(event)) return;
    event.preventDefault();
    event.stopPropagation();
    const next = typeAtCaret(search, event.key, input.selectionStart, input.selectionEnd);
    // The field holds the letter and its caret before the next key arrives: a
    // caret placed later would send the following letters to the wrong place.
    flushSync(() => setSearch(next.value));
    input.focus();
    input.setSelectionRange(next.caret, next.caret);
  };

  return (
    <div onKeyDownCapture={typeIntoSearch}>
        <DropdownMenuItem onSelect={onWorkspaces}>{t("workspaces", "Espaços de trabalho")}</DropdownMenuItem>
        <DropdownMenuSeparator />
        {searchable && (
          <div className="relative px-1 pb-1">
            <Search className="pointer-events-none absolute top-2.5 left-3 size-4 text-muted-foreground" aria-hidden="true" />
            <input
              ref={field}
              value={search}
              onChange={(event) => setSearch(event.target.value)}
              // The menu's own type-ahead and arrow keys stay out of the field.
              onKeyDown={(event) => {
                if (event.key !== "Escape") event.stopPropagation();
              }}
              placeholder={t("search_enterprise_placeholder", "Buscar empresa...")}
              aria-label={t("search_enterprise_placeholder", "Buscar empresa...")}
              className="h-9 w-full rounded-md border bg-background pr-8 pl-8 text-sm outline-none focus:ring-2 focus:ring-ring"
            />
            {search !== "" && (
              <button
                type="button"
                aria-label={t("clear_search", "Limpar busca")}
                onClick={() => {
                  setSearch("");
                  field.current?.focus();
                }}
                className="absolute top-2 right-2.5 flex size-5 items-center justify-center rounded text-muted-foreground hover:text-foreground"
              >
                <X className="size-3.5" aria-hidden="true" />
              </button>
            )}
          </div>
        )}
        <ShadedList>
          {shown.length === 0 && <p className="px-2 py-3 text-center text-sm text-muted-foreground">{t("enterprise_search_empty", "Nenhuma empresa encontrada")}</p>}
          {shown.map((company) => {
            const isCurrent = isSameCompany(current, company);
            return (
              <DropdownMenuItem
                key={company.uuid}
                data-slot="company-entry"
                disabled={switching}
                onSelect={(event) => {
                  if (isCurrent) {
                    event.preventDefault();
                    onClose();
                    return;
                  }
                  onChoose(company);
                }}
              >
                <CompanyBadge company={company} />
                <span className="flex-1 truncate">{company.name}</span>
                {isCurrent && <Check className="size-4 text-foreground" aria-label={t("current_text", "Atual")} />}
              </DropdownMenuItem>
            );
          })}
        </ShadedList>
        {canCreate && (
          <>
            <DropdownMenuSeparator />
            <DropdownMenuItem disabled={creating} onSelect={onCreate}>
              {creating ? <Loader2 className="size-4 animate-spin" aria-hidden="true" /> : <Plus className="size-4" aria-hidden="true" />}
              {t("add_new", "Adicionar novo")}
            </DropdownMenuItem>
          </>
        )}
    </div>
  );
}
