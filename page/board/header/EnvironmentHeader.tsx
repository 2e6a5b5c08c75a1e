import { Check, FileDown, LayoutTemplate, MessagesSquare, Repeat, Share2, Star } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { ShareTaskPanel } from "../../cards";
import { EnterpriseStaffGuard, useEnterpriseRole, useOptionalEnterpriseContext } from "../../companies";
import { useDialog } from "../../core/boot/dialog-context";
import { UserAvatar } from "../../core/components";
import { currentViewShareLink } from "../../core/links";
import {
  cn,
  DropdownMenuItem,
  Popover,
  PopoverContent,
  PopoverTrigger,
  toast,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import {
  CreateTemplateDialog,
  DeleteEnvironmentConfirm,
  UpdateEnvironmentModal,
  useEnvironmentContext,
  useEnvironmentPermission,
  useFavoriteToggle,
} from "../../environments";
import { EnvironmentOptionsMenu } from "./EnvironmentOptionsMenu";
import { EnvironmentTitle } from "./EnvironmentTitle";
import { useViewRows } from "./view-rows";
import { memberAvatars, memberName, useEnvironmentMembers } from "./environment-members";

export interface EnvironmentHeaderOptions {
  layout: "default" | "workspace";
  defaultRightContent?: ReactNode;
  /** Whether the view has the chat panel beside it; the chat toggle shows only then. */
  withChat?: boolean;
}

export interface EnvironmentHeaderParts {
  headerTitle: ReactNode;
  headerRightContent: ReactNode;
  overlays: ReactNode;
}

const COPIED_MARK_MS = 2000;

async function copyViewLink(t: (key: string, fallback: string) => string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(currentViewShareLink());
    toast.success(t("link_copied_successfully", "Link copiado com sucesso"));
    return true;
  } catch {
    toast.error(t("error_copying", "Erro ao copiar"));
    return false;
  }
}

/** The environment views' header: title block, and in the workspace layout the right block. */
export function useEnvironmentHeader({ layout, defaultRightContent, withChat = true }: EnvironmentHeaderOptions): EnvironmentHeaderParts {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const { environment, isChatOpen, setChatOpen } = useEnvironmentContext();
  const workspace = layout === "workspace";
  const members = useEnvironmentMembers(environment?.id, workspace);
  const favorite = useFavoriteToggle(environment);
  const [editing, setEditing] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [templating, setTemplating] = useState(false);
  // mounted from its first opening on (its "created" dialog outlives its own), never while it was not asked for
  const [templateAsked, setTemplateAsked] = useState(false);
  if (templating && !templateAsked) setTemplateAsked(true);
  const { openDialog } = useDialog();
  const { hasMinPermission } = useEnvironmentPermission();
  // Saving a board as a template is for the company's owners and managers.
  const company = useOptionalEnterpriseContext()?.enterprise;
  const companyRole = useEnterpriseRole(company ? String(company.id) : undefined);
  const canTemplate = companyRole.data !== undefined && !companyRole.isMember;
  const viewRows = useViewRows(canTemplate ? environment?.id : undefined);
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  const copyLink = async () => {
    if (!(await copyViewLink(tr))) return;
    setCopied(true);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MARK_MS);
  };

  const actions = (
    <EnvironmentOptionsMenu align="end" onEdit={() => setEditing(true)} onCopyLink={() => void copyLink()} onDelete={() => setDeleting(true)}>
      {/* the company frame's dialog of the environment's recurring tasks, for those who edit it */}
      {environment?.uuid && hasMinPermission("edit") && (
        <DropdownMenuItem onSelect={() => openDialog("environment-recurring-tasks")}>
          <Repeat className="size-4" aria-hidden="true" />
          {tr("recurring_tasks", "Tarefas recorrentes")}
        </DropdownMenuItem>
      )}
      {canTemplate && (
        <DropdownMenuItem onSelect={() => setTemplating(true)}>
          <LayoutTemplate className="size-4" aria-hidden="true" />
          {tr("create_template", "Criar template")}
        </DropdownMenuItem>
      )}
      <EnterpriseStaffGuard>
        {/* the company frame's export dialog, for the environment on screen */}
        <DropdownMenuItem onSelect={() => openDialog("export-environment-advanced")}>
          <FileDown className="size-4" aria-hidden="true" />
          {tr("export_environment", "Exportar ambiente")}
        </DropdownMenuItem>
      </EnterpriseStaffGuard>
    </EnvironmentOptionsMenu>
  );

  const headerTitle = environment ? (
    <span className="flex min-w-0 items-center gap-1">
      <EnvironmentTitle environment={environment} />
      {!workspace && actions}
    </span>
  ) : null;

  const overlays = environment ? (
    <>
      {editing && <UpdateEnvironmentModal environment={environment} openUpdate={editing} setOpenUpdate={setEditing} />}
      {deleting && <DeleteEnvironmentConfirm environment={environment} open={deleting} onOpenChange={setDeleting} />}
      {canTemplate && templateAsked && <CreateTemplateDialog environment={environment} viewIds={viewRows.data ?? []} open={templating} onOpenChange={setTemplating} />}
    </>
  ) : null;

  if (!workspace) return { headerTitle, headerRightContent: defaultRightContent ?? null, overlays };

  const { shown, others, othersCount } = memberAvatars(members.data ?? []);
  const memberFallback = tr("member_text", "Membro");

  const headerRightContent = (
    <div className="flex items-center gap-2" data-slot="environment-header-right">
      {withChat && (
      <button
        type="button"
        aria-pressed={isChatOpen}
        onClick={() => setChatOpen(!isChatOpen)}
        className={cn("flex h-8 items-center gap-1.5 rounded-lg px-2 text-sm text-gray-700 hover:bg-gray-100", isChatOpen && "bg-gray-100")}
      >
        <MessagesSquare className="size-4" aria-hidden="true" />
        <span className="hidden lg:inline">{tr("chat_text", "Conversas")}</span>
      </button>
      )}
      {shown.length > 0 && (
        <span className="flex items-center" data-slot="environment-members">
          {shown.map((person) => (
            <span key={person.id} className="-ml-1.5 rounded-full ring-2 ring-white first:ml-0">
              <UserAvatar user={person} size="sm" />
            </span>
          ))}
          {othersCount > 0 && (
            <Tooltip>
              <TooltipTrigger asChild>
                <span data-slot="environment-members-more" className="-ml-1.5 flex size-6 items-center justify-center rounded-full bg-gray-200 text-[10px] font-semibold ring-2 ring-white">
                  {othersCount}+
                </span>
              </TooltipTrigger>
              <TooltipContent>{others.map((member) => memberName(member, memberFallback)).join(", ")}</TooltipContent>
            </Tooltip>
          )}
        </span>
      )}
      <Popover>
        <PopoverTrigger asChild>
          <button type="button" className="flex h-8 items-center gap-1.5 rounded-lg px-2 text-sm text-gray-700 hover:bg-gray-100">
            {copied ? <Check className="size-4 text-emerald-600" aria-hidden="true" /> : <Share2 className="size-4" aria-hidden="true" />}
            <span className="hidden lg:inline">{tr("share_text", "Compartilhar")}</span>
          </button>
        </PopoverTrigger>
        <PopoverContent align="end" className="w-96">
          <ShareTaskPanel taskUrl={currentViewShareLink()} copied={copied} onCopy={() => void copyLink()} />
        </PopoverContent>
      </Popover>
      <button
        type="button"
        aria-pressed={favorite.isFavorite}
        aria-label={tr("favorite_text", "Favorito")}
        onClick={() => void favorite.toggle()}
        className={cn("flex size-8 items-center justify-center rounded-lg hover:bg-gray-100", favorite.popping && "scale-110")}
      >
        <Star className={cn("size-4", favorite.isFavorite ? "fill-amber-400 text-amber-400" : "text-gray-400")} aria-hidden="true" />
      </button>
      {actions}
    </div>
  );

  return { headerTitle, headerRightContent, overlays };
}
