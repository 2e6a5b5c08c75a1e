// The environment's "Opções" menu, in the view header and in the settings
// dialog's header: editing and deleting for the environment's owners, copying
// its link for everyone, and whatever the caller adds between them.
import { Link2, MoreHorizontal, Pencil, Trash2 } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui";
import { useEnvironmentPermission } from "../../environments";

export interface EnvironmentOptionsMenuProps {
  align: "start" | "end";
  onEdit: () => void;
  onCopyLink: () => void;
  onDelete: () => void;
  /** Entries after the link (the header's "Criar template"). */
  children?: ReactNode;
}

export function EnvironmentOptionsMenu({ align, onEdit, onCopyLink, onDelete, children }: EnvironmentOptionsMenuProps) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const { canManageEnvironment } = useEnvironmentPermission();
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button type="button" aria-label={tr("options_text", "Opções")} className="flex size-8 items-center justify-center rounded-lg text-gray-600 hover:bg-gray-100">
          <MoreHorizontal className="size-4" aria-hidden="true" />
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align={align}>
        {canManageEnvironment && (
          <DropdownMenuItem onSelect={onEdit}>
            <Pencil className="size-4" aria-hidden="true" />
            {tr("edit_item", "Editar")}
          </DropdownMenuItem>
        )}
        <DropdownMenuItem onSelect={onCopyLink}>
          <Link2 className="size-4" aria-hidden="true" />
          {tr("copy_link", "Copiar link")}
        </DropdownMenuItem>
        {children}
        {canManageEnvironment && (
          <>
            <DropdownMenuSeparator />
            <DropdownMenuItem variant="destructive" onSelect={onDelete}>
              <Trash2 className="size-4" aria-hidden="true" />
              {tr("exclude_item", "Excluir")}
            </DropdownMenuItem>
          </>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
