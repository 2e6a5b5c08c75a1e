import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { safeImageSrc } from "../../core/links";
import { cn, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { modelCategories, templateInitials, type EnvironmentModel, type TemplateCategory } from "./template-record";

const MAX_BADGES = 2;

export function CategoryBadge({ category }: { category: TemplateCategory }) {
  const { t } = useTranslation();
  const style = category.color ? { color: category.color, backgroundColor: `${category.color}15`, borderColor: `${category.color}35` } : undefined;
  return (
    <span className="inline-flex max-w-32 items-center truncate rounded-full border bg-muted px-2 py-0.5 text-[11px] font-medium" style={style}>
      {t(`cat_${category.name}`, category.name)}
    </span>
  );
}

/** The cover (hidden when it fails to load) or the name's first two letters. */
export function TemplateCover({ model, className }: { model: EnvironmentModel; className?: string }) {
  const [broken, setBroken] = useState(false);
  const src = broken ? null : safeImageSrc(model.thumbnail);
  return (
    <div className={cn("flex items-center justify-center overflow-hidden bg-gradient-to-br from-vorn/20 to-vorn/5 text-2xl font-bold text-vorn", className)}>
      {src ? <img src={src} alt="" className="size-full object-cover" onError={() => setBroken(true)} /> : templateInitials(model.name)}
    </div>
  );
}

/** One template of the catalogue: cover, up to two categories, name, description and visibility. */
export function TemplateCard({ model, onOpen, menu }: { model: EnvironmentModel; onOpen?: () => void; menu?: ReactNode }) {
  const { t } = useTranslation();
  const categories = modelCategories(model);
  const extra = categories.length - MAX_BADGES;
  const body = (
    <>
      <TemplateCover model={model} className="h-28 w-full" />
      <div className="flex flex-1 flex-col gap-2 p-3">
        <div className="flex flex-wrap gap-1">
          {categories.slice(0, MAX_BADGES).map((category) => (
            <CategoryBadge key={category.name} category={category} />
          ))}
          {extra > 0 && (
            <Tooltip>
              <TooltipTrigger asChild>
                <span className="rounded-full border bg-muted px-2 py-0.5 text-[11px]">+{extra}</span>
              </TooltipTrigger>
              <TooltipContent>{`+${extra} categorias`}</TooltipContent>
            </Tooltip>
          )}
        </div>
        <p className="truncate font-semibold" title={model.name ?? ""}>
          {model.name}
        </p>
        <p className="line-clamp-2 text-sm text-muted-foreground">{model.description}</p>
        <span className="mt-auto self-start rounded-full bg-muted px-2 py-0.5 text-[11px] text-muted-foreground">
          {model.public ? t("public", "Público") : t("private", "Privado")}
        </span>
      </div>
    </>
  );
  return (
    <div data-slot="template-card" className="relative flex flex-col overflow-hidden rounded-xl border bg-card text-left shadow-sm transition hover:shadow-md">
      {onOpen ? (
        <button type="button" onClick={onOpen} className="flex flex-1 flex-col text-left">
          {body}
        </button>
      ) : (
        <div className="flex flex-1 flex-col">{body}</div>
      )}
      {menu && <div className="absolute top-2 right-2">{menu}</div>}
    </div>
  );
}
