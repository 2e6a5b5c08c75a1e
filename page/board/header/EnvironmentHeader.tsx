import { Check, Link2, MessagesSquare, MoreHorizontal, Share2, Star } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { UserAvatar } from "../../core/components";
import { currentViewShareLink } from "../../core/links";
import {
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  toast,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import { useEnvironmentContext, type Environment } from "../../environments";
import { safeImageSrc } from "../tile";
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

/** The environment's badge: its emoji or picture, else a dot of its colour. */
export function EnvironmentBadge({ environment }: { environment: Pick<Environment, "photo" | "color" | "name"> }) {
  const photo = (environment.photo ?? "").trim();
  const address = photo.includes("/") || /^https?:/i.test(photo);
  const src = address ? safeImageSrc(photo) : null;
  return (
    <span data-slot="environment-badge" className="flex size-5 shrink-0 items-center justify-center overflow-hidden rounded-md">
      {src ? (
        <img src={src} alt="" className="size-full object-cover" />
      ) : photo && !address ? (
        <span className="text-base leading-none">{photo}</span>
      ) : (
        <span className="size-3 rounded-full" style={{ backgroundColor: environment.color || "#9ca3af" }} />
      )}
    </span>
  );
}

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
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <button type="button" aria-label={tr("options_text", "Opções")} className="flex size-8 items-center justify-center rounded-lg text-gray-600 hover:bg-gray-100">
          <MoreHorizontal className="size-4" aria-hidden="true" />
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        <DropdownMenuItem onSelect={() => void copyLink()}>
          <Link2 className="size-4" aria-hidden="true" />
          {tr("copy_link", "Copiar link")}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );

  const headerTitle = environment ? (
    <span className="flex min-w-0 items-center gap-2" data-slot="environment-title">
      <EnvironmentBadge environment={environment} />
      <span className="truncate">{environment.name}</span>
      {!workspace && actions}
    </span>
  ) : null;

  if (!workspace) return { headerTitle, headerRightContent: defaultRightContent ?? null, overlays: null };

  const { shown, others, othersCount } = memberAvatars(members.data ?? []);
  const memberFallback = tr("member_text", "Membro");
  const favorite = environment?.is_favorite === true || environment?.is_favorite === 1;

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
      <button type="button" onClick={() => void copyLink()} className="flex h-8 items-center gap-1.5 rounded-lg px-2 text-sm text-gray-700 hover:bg-gray-100">
        {copied ? <Check className="size-4 text-emerald-600" aria-hidden="true" /> : <Share2 className="size-4" aria-hidden="true" />}
        <span className="hidden lg:inline">{tr("share_text", "Compartilhar")}</span>
      </button>
      <span aria-label={favorite ? "Favorito" : undefined} className="flex size-8 items-center justify-center">
        <Star className={cn("size-4", favorite ? "fill-amber-400 text-amber-400" : "text-gray-400")} aria-hidden="true" />
      </span>
      {actions}
    </div>
  );

  return { headerTitle, headerRightContent, overlays: null };
}
