import { X } from "lucide-react";
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { UserAvatar } from "../../core/components";
import { Badge, Button } from "../../core/ui";
import type { ConnectionSharedUser } from "../model/connection-records";
import { initialOf } from "../model/connection-rules";

export interface ConnectionMembersSectionProps {
  title: ReactNode;
  subtitle: ReactNode;
  users: readonly ConnectionSharedUser[];
  canRemove: boolean;
  onRemove?: (entry: ConnectionSharedUser) => void;
  layout?: "cards" | "list";
  headerAction?: ReactNode;
}

const photoOf = (user: ConnectionSharedUser["user"]) => {
  const photo = (user as { profile_photo_path?: unknown }).profile_photo_path;
  return typeof photo === "string" && photo ? photo : null;
};

/** One side's shared members: tiles for mine, a list for the partner's. */
export function ConnectionMembersSection({ title, subtitle, users, canRemove, onRemove, layout = "cards", headerAction }: ConnectionMembersSectionProps) {
  const { t } = useTranslation();
  const removeLabel = (name: string) => t("vorn_connect_remove_member_aria", "Remover {{name}}", { name });
  return (
    <section data-slot="connection-members-section" className="flex flex-col gap-3">
      <header className="flex items-start justify-between gap-3">
        <div className="flex flex-col">
          <h3 className="font-medium">{title}</h3>
          <p className="text-sm text-muted-foreground">{subtitle}</p>
        </div>
        {headerAction ?? <Badge variant="secondary">{users.length}</Badge>}
      </header>
      {users.length === 0 ? (
        <p className="rounded-xl border border-dashed p-6 text-center text-sm text-muted-foreground">
          {t("vorn_connect_no_shared_members", "Nenhum membro compartilhado.")}
        </p>
      ) : layout === "list" ? (
        <ul className="flex flex-col divide-y rounded-xl border">
          {users.map((entry) => (
            <li key={entry.id} data-slot="connection-member" className="flex items-center gap-3 p-3">
              <UserAvatar user={entry.user} disableTooltip skipIdentityLookup />
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate font-medium">{entry.user.name}</span>
                <span className="truncate text-sm text-muted-foreground">{entry.user.email}</span>
              </span>
              {canRemove && (
                <Button variant="ghost" size="icon-sm" aria-label={removeLabel(entry.user.name)} onClick={() => onRemove?.(entry)}>
                  <X />
                </Button>
              )}
            </li>
          ))}
        </ul>
      ) : (
        <ul className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-5">
          {users.map((entry) => {
            const photo = photoOf(entry.user);
            return (
              <li key={entry.id} data-slot="connection-member" className="group relative flex flex-col gap-2">
                <span className="flex aspect-square items-center justify-center overflow-hidden rounded-xl bg-muted font-display text-3xl font-semibold">
                  {photo ? <img src={photo} alt="" className="size-full object-cover" /> : initialOf(entry.user.name)}
                </span>
                <span className="truncate text-sm font-medium" title={entry.user.name}>
                  {entry.user.name}
                </span>
                {canRemove && (
                  <Button
                    variant="secondary"
                    size="icon"
                    aria-label={removeLabel(entry.user.name)}
                    className="absolute right-2 top-2 opacity-0 transition-opacity focus-visible:opacity-100 group-hover:opacity-100"
                    onClick={() => onRemove?.(entry)}
                  >
                    <X />
                  </Button>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
