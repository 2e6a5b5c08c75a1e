import { EllipsisVertical, Loader2 } from "lucide-react";
import type { CSSProperties, ReactNode } from "react";
import { useTranslation } from "../../core/translations";
import { hexToRgba } from "../../core/components";
import { Badge, Button, cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";

const DEFAULT_COLOR = "#5a1880";

export function CompanyLogo({ name, photo, color, className }: { name: string; photo: string | null | undefined; color: string; className?: string }) {
  if (photo) return <img src={photo} alt="" className={cn("size-12 rounded-xl object-cover", className)} />;
  return (
    <span className={cn("flex size-12 items-center justify-center rounded-xl text-lg font-semibold text-white", className)} style={{ backgroundColor: color }}>
      {(name.trim()[0] ?? "?").toUpperCase()}
    </span>
  );
}

export interface CompanyCardProps {
  name: string;
  photo?: string | null;
  color?: string | null;
  badge: ReactNode;
  action: string;
  onAction?: () => void;
  menu?: { label: string; onSelect: () => void }[];
  busy?: boolean;
  children?: ReactNode;
}

/** One company of the management page; the card and its button do the same thing. */
export function CompanyCard({ name, photo, color, badge, action, onAction, menu, busy, children }: CompanyCardProps) {
  const { t } = useTranslation();
  const tint = color || DEFAULT_COLOR;
  return (
    <article
      data-testid="company-card"
      aria-label={name}
      onClick={onAction}
      style={photo ? undefined : ({ "--card-border": hexToRgba(tint, 0.35), "--card-border-hover": tint } as CSSProperties)}
      className={cn(
        "group relative flex cursor-pointer flex-col gap-3 rounded-2xl border bg-card p-4 transition-colors",
        !photo && "border-[var(--card-border)] hover:border-[var(--card-border-hover)]",
        !onAction && "cursor-default",
      )}
    >
      <div className="flex items-start gap-3">
        <CompanyLogo name={name} photo={photo} color={tint} />
        <div className="min-w-0 flex-1">
          <h3 className="truncate font-medium text-foreground">{name}</h3>
          <div className="mt-1">{badge}</div>
        </div>
        {menu && menu.length > 0 && (
          <DropdownMenu>
            <DropdownMenuTrigger
              aria-label={t("more_options", "Mais opções")}
              onClick={(event) => event.stopPropagation()}
              className="rounded-md p-1 text-muted-foreground hover:bg-muted"
            >
              <EllipsisVertical className="size-4" />
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end" onClick={(event) => event.stopPropagation()}>
              {menu.map((item) => (
                <DropdownMenuItem key={item.label} onSelect={item.onSelect}>
                  {item.label}
                </DropdownMenuItem>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        )}
      </div>
      {children}
      {onAction && (
        <Button
          size="sm"
          variant="outline"
          className="self-start"
          onClick={(event) => {
            event.stopPropagation();
            onAction();
          }}
        >
          {busy && <Loader2 className="size-4 animate-spin" />}
          {action}
        </Button>
      )}
    </article>
  );
}

export function StateBadge({ state }: { state: "active" | "pending" | "deleted" }) {
  const { t } = useTranslation();
  if (state === "active") return <Badge variant="secondary">{t("active_badge", "Ativo")}</Badge>;
  if (state === "pending") return <Badge variant="outline">{t("pending_badge", "Pendente")}</Badge>;
  return <Badge variant="destructive">{t("deleted_badge", "Excluído")}</Badge>;
}
