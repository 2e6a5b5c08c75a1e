import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Check, X } from "lucide-react";
import {
  Avatar,
  AvatarFallback,
  AvatarImage,
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Input,
  toast,
} from "../../core/ui";
import { PublicAccessNotice } from "./share-dialogs";
import { matchesQuery, type RoleOption, type ShareEntry, type ShareUser } from "./share-entries";

export interface ShareDialogProps {
  title: string;
  description?: string;
  members: ShareEntry[];
  membersLoading?: boolean;
  candidates: ShareUser[];
  candidatesLoading?: boolean;
  permissionOptions?: RoleOption[];
  inviteDefaultRole?: string;
  canManage: boolean;
  /** Answers whether the person was added. */
  onInvite?: (userId: number, role: string | undefined, bulk: boolean) => Promise<boolean> | void;
  onChangeRole?: (userId: number, role: string) => void;
  onRemove?: (userId: number) => Promise<void> | void;
  selfRemoveLabel?: string;
  onOpenDm?: (userId: number, name: string) => void;
  shareUrl?: string;
  canCopyLink?: boolean;
  allowExternalManagement?: boolean;
  visibility?: "public" | "private";
  onToggleVisibility?: (next: "public" | "private") => void;
}

function PersonAvatar({ user }: { user: ShareUser }) {
  return (
    <Avatar className="size-7">
      {user.avatarUrl && <AvatarImage src={user.avatarUrl} alt="" />}
      <AvatarFallback style={user.color ? { backgroundColor: user.color, color: "white" } : undefined}>{user.letter}</AvatarFallback>
    </Avatar>
  );
}

/** The share panel of an environment, a channel or a note: who has access, with which role, and the invite box. */
export function ShareDialog(props: ShareDialogProps) {
  const { t } = useTranslation();
  const { members, candidates, permissionOptions = [], canManage, onInvite, onChangeRole, onRemove, visibility } = props;
  const [query, setQuery] = useState("");
  const [focused, setFocused] = useState(false);
  const [chosen, setChosen] = useState<{ user: ShareUser; role: string | undefined }[]>([]);
  const [copied, setCopied] = useState(false);
  const removing = useRef(new Set<number>());
  const [removingIds, setRemovingIds] = useState<ReadonlySet<number>>(new Set());
  const isPublic = visibility === "public";
  const defaultRole = props.inviteDefaultRole ?? permissionOptions.at(-1)?.value;
  const labelOf = (role: string) => permissionOptions.find((o) => o.value === role)?.label ?? (role === "owner" ? t("share_dialog.owner", "Acesso completo") : role);
  const matching = candidates.filter((c) => matchesQuery(query, c.name, c.email));
  const shown = members.filter((m) => matchesQuery(query, m.user.name, m.user.email));
  const showList = (focused || query !== "") && !isPublic;

  const toggle = (user: ShareUser) => {
    setChosen((old) => (old.some((c) => c.user.id === user.id) ? old.filter((c) => c.user.id !== user.id) : [...old, { user, role: defaultRole }]));
    setQuery("");
  };
  const add = async () => {
    const picked = chosen;
    setChosen([]);
    setFocused(false);
    const bulk = picked.length > 1;
    const results = await Promise.all(picked.map((c) => onInvite?.(c.user.id, permissionOptions.length > 0 ? c.role : undefined, bulk)));
    if (bulk && results.every((r) => r !== false)) {
      toast.success(
        t("share_dialog.add_count_success", { count: picked.length, defaultValue: picked.length === 1 ? "1 pessoa adicionada" : "{{count}} pessoas adicionadas" }),
      );
    }
  };
  const remove = async (userId: number) => {
    if (removing.current.has(userId) || !onRemove) return;
    removing.current.add(userId);
    setRemovingIds(new Set(removing.current));
    try {
      await onRemove(userId);
    } finally {
      removing.current.delete(userId);
      setRemovingIds(new Set(removing.current));
    }
  };
  const copy = () => {
    if (!props.shareUrl) return;
    navigator.clipboard.writeText(props.shareUrl).then(
      () => {
        setCopied(true);
        setTimeout(() => setCopied(false), 2000);
      },
      () => toast.error(t("share_dialog.link_copy_failed", "Não foi possível copiar o link")),
    );
  };

  return (
    <div data-slot="share-dialog" className="flex flex-col gap-3">
      {canManage && onInvite && (
        <div className="flex flex-col gap-2">
          <div className="flex flex-wrap items-center gap-1 rounded-md border p-1">
            {!isPublic &&
              chosen.map((c) => (
                <span key={c.user.id} data-slot="share-chip" className="flex items-center gap-1 rounded bg-muted px-2 py-0.5 text-xs">
                  {c.user.name}
                  {permissionOptions.length > 0 && (
                    <select
                      aria-label={`Cargo de ${c.user.name}`}
                      className="bg-transparent"
                      value={c.role}
                      onChange={(e) => setChosen((old) => old.map((o) => (o.user.id === c.user.id ? { ...o, role: e.target.value } : o)))}
                    >
                      {permissionOptions.map((o) => (
                        <option key={o.value} value={o.value}>
                          {o.label}
                        </option>
                      ))}
                    </select>
                  )}
                  <button type="button" aria-label={t("share_dialog.remove", "Remover")} onClick={() => toggle(c.user)}>
                    <X className="size-3" aria-hidden="true" />
                  </button>
                </span>
              ))}
            <Input
              className="h-8 min-w-32 flex-1 border-0 shadow-none focus-visible:ring-0"
              value={query}
              placeholder={chosen.length > 0 ? "" : isPublic ? t("share_dialog.search_people", "Buscar pessoas") : t("share_dialog.add_people", "Adicionar pessoas")}
              onChange={(e) => setQuery(e.target.value)}
              onFocus={() => setFocused(true)}
            />
          </div>
          {showList && (
            <ul data-slot="share-candidates" role="listbox" className="max-h-48 overflow-auto rounded-md border text-sm">
              {props.candidatesLoading ? (
                <li className="p-2 text-muted-foreground">{t("share_dialog.loading", "Carregando...")}</li>
              ) : candidates.length === 0 ? (
                <li className="p-2 text-muted-foreground">{t("share_dialog.all_added", "Todos já têm acesso")}</li>
              ) : matching.length === 0 ? (
                <li className="p-2 text-muted-foreground">{t("share_dialog.no_people", "Nenhuma pessoa encontrada")}</li>
              ) : (
                matching.map((c) => {
                  const picked = chosen.some((x) => x.user.id === c.id);
                  return (
                    <li key={c.id} role="option" aria-selected={picked}>
                      <button type="button" className="flex w-full items-center gap-2 p-2 text-left hover:bg-accent" onClick={() => toggle(c)}>
                        <PersonAvatar user={c} />
                        <span className="flex min-w-0 flex-1 flex-col">
                          <span className="truncate">{c.name}</span>
                          <span className="truncate text-xs text-muted-foreground">{c.email}</span>
                        </span>
                        {picked && <Check className="size-4" aria-hidden="true" />}
                      </button>
                    </li>
                  );
                })
              )}
            </ul>
          )}
          {chosen.length > 0 && (
            <Button type="button" onClick={() => void add()}>
              {t("share_dialog.add_count", { count: chosen.length, defaultValue: chosen.length === 1 ? "Adicionar 1 pessoa" : "Adicionar {{count}} pessoas" })}
            </Button>
          )}
        </div>
      )}
      {isPublic && <PublicAccessNotice memberCount={members.length} />}
      <section>
        <p className="mb-1 text-xs font-medium text-muted-foreground">{t("share_dialog.people_with_access", "Pessoas com acesso")}</p>
        <ul data-slot="share-members" className="max-h-64 overflow-auto">
          {shown.map((entry) => {
            const managed = canManage && (!entry.isExternal || props.allowExternalManagement === true);
            return (
              <li key={entry.user.id} data-slot="share-member" data-user-id={entry.user.id} className="flex items-center gap-2 py-1.5 text-sm">
                <PersonAvatar user={entry.user} />
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate">
                    {entry.user.name}
                    {entry.isSelf && ` ${t("share_dialog.you", "(você)")}`}
                  </span>
                  <span className="truncate text-xs text-muted-foreground">{entry.user.email}</span>
                </span>
                {managed && permissionOptions.length > 0 && onChangeRole ? (
                  <DropdownMenu>
                    <DropdownMenuTrigger className="rounded px-2 py-1 text-xs hover:bg-accent" aria-label={`Cargo de ${entry.user.name}`}>
                      {labelOf(entry.role)}
                    </DropdownMenuTrigger>
                    <DropdownMenuContent align="end" className="w-72">
                      {permissionOptions.map((o) => (
                        <DropdownMenuItem key={o.value} onSelect={() => o.value !== entry.role && onChangeRole(entry.user.id, o.value)}>
                          <span className="flex flex-col">
                            <span className="font-medium">{o.label}</span>
                            <span className="text-xs text-muted-foreground">{o.description}</span>
                          </span>
                        </DropdownMenuItem>
                      ))}
                      {!entry.isImplicit && onRemove && (
                        <>
                          <DropdownMenuSeparator />
                          <DropdownMenuItem disabled={removingIds.has(entry.user.id)} onSelect={() => void remove(entry.user.id)}>
                            {entry.isSelf ? (props.selfRemoveLabel ?? t("share_dialog.remove", "Remover")) : t("share_dialog.remove", "Remover")}
                          </DropdownMenuItem>
                        </>
                      )}
                    </DropdownMenuContent>
                  </DropdownMenu>
                ) : managed && !entry.isImplicit && onRemove ? (
                  <Button size="sm" variant="ghost" onClick={() => void remove(entry.user.id)}>
                    {t("share_dialog.remove_access", "Remover acesso")}
                  </Button>
                ) : (
                  <span className="text-xs text-muted-foreground">
                    {labelOf(entry.role)}
                    {entry.originEnterprise && ` · ${entry.originEnterprise.name}`}
                  </span>
                )}
                {props.onOpenDm && (
                  <Button size="sm" variant="ghost" onClick={() => props.onOpenDm?.(entry.user.id, entry.user.name)}>
                    {t("share_dialog.open_dm", "Enviar mensagem")}
                  </Button>
                )}
              </li>
            );
          })}
        </ul>
      </section>
      <footer className="flex items-center justify-between gap-2">
        {props.canCopyLink !== false && props.shareUrl ? (
          <Button type="button" variant="outline" size="sm" disabled={copied} onClick={copy}>
            {copied ? t("share_dialog.link_copied", "Link copiado") : t("share_dialog.copy_link", "Copiar link")}
          </Button>
        ) : (
          <span />
        )}
        {canManage && props.onToggleVisibility && (
          <select
            aria-label="Visibilidade"
            className="h-8 w-[130px] rounded-md border bg-transparent px-2 text-sm"
            value={visibility}
            onChange={(e) => props.onToggleVisibility?.(e.target.value as "public" | "private")}
          >
            <option value="public">{t("share_dialog.visibility.public", "Público")}</option>
            <option value="private">{t("share_dialog.visibility.private", "Privado")}</option>
          </select>
        )}
      </footer>
    </div>
  );
}

/** The panel as a modal. */
export function ShareDialogModal({ open, onOpenChange, title, description, ...props }: ShareDialogProps & { open: boolean; onOpenChange: (open: boolean) => void }) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="share-modal" className="sm:max-w-[420px]">
        <DialogHeader>
          <DialogTitle>{title || "Compartilhar"}</DialogTitle>
          {description && <DialogDescription>{description}</DialogDescription>}
        </DialogHeader>
        <ShareDialog title={title} {...props} />
      </DialogContent>
    </Dialog>
  );
}
