import type { ReactNode } from "react";
import { cn } from "../core/ui/cn";

export interface DefaultPageHeaderProps {
  title?: ReactNode;
  rightContent?: ReactNode;
  hideSearch?: boolean;
  headerClassName?: string;
  /** The search box placed before the right content (the chat's, on chat routes). */
  search?: ReactNode;
}

const isEmpty = (node: ReactNode) => node === undefined || node === null || node === "" || node === false;

/** A page's title row: the title on the left, the search and the page's own actions on the right. */
export function DefaultPageHeader({ title, rightContent, hideSearch, headerClassName, search }: DefaultPageHeaderProps) {
  if (isEmpty(title) && hideSearch && isEmpty(rightContent)) return null;
  return (
    <header data-slot="page-header" className={cn("flex min-h-14 items-center justify-between gap-4 px-4 pt-4 lg:px-6", headerClassName)}>
      <h1 className="min-w-0 truncate font-display text-xl font-semibold tracking-[-0.01em] text-foreground">{title}</h1>
      <div className="flex shrink-0 items-center gap-2">
        {!hideSearch && search}
        {rightContent}
      </div>
    </header>
  );
}
