// The bar above the subtask and checklist lists: the two screens, the progress
// meter, then the tab's own tools and its "Novo" button.
import type { ReactNode } from "react";
import { Loader2, Plus } from "lucide-react";
import { useTranslation } from "../../core/translations";
import { Button } from "../../core/ui";
import type { ChildScreen } from "../child-rows";
import { ScreenLinks } from "./SearchToggle";
import { SubtaskProgress } from "./SubtaskProgress";

export interface ChildListToolbarProps {
  screen: ChildScreen;
  onScreen: (screen: ChildScreen) => void;
  pending: number;
  total: number;
  /** Creating a row: the button spins and waits. */
  busy: boolean;
  disabled: boolean;
  onNew: () => void;
  /** Filters and search of the tab, before the button. */
  children?: ReactNode;
}

export function ChildListToolbar({ screen, onScreen, pending, total, busy, disabled, onNew, children }: ChildListToolbarProps) {
  const { t } = useTranslation();
  return (
    <div className="flex flex-wrap items-center gap-3 py-1">
      <ScreenLinks
        screens={[
          { key: "pending", label: t("pending_item", "Pendente") },
          { key: "finish", label: t("completed_item", "Concluídas") },
        ]}
        value={screen}
        onChange={onScreen}
      />
      <SubtaskProgress progress={pending} total={total} />
      <div className="ml-auto flex items-center gap-1">
        {children}
        <Button type="button" size="sm" disabled={disabled || busy} onClick={onNew}>
          {busy ? <Loader2 className="size-4 animate-spin" /> : <Plus className="size-4" />}
          {busy ? t("creating_text", "Criando...") : t("new_task", "Novo")}
        </Button>
      </div>
    </div>
  );
}
