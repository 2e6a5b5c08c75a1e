import type { ReactNode } from "react";
import { cn } from "../core/ui/cn";
import { DefaultPageHeader } from "./DefaultPageHeader";
import { PageTitle } from "./PageTitle";

export interface PageShellProps {
  documentTitle?: string;
  headerTitle?: ReactNode;
  headerRightContent?: ReactNode;
  headerClassName?: string;
  children?: ReactNode;
  containerClassName?: string;
  contentClassName?: string;
  wrapContent?: boolean;
}

/** A lighter page container: the title, the header row and the content. */
export function PageShell({ documentTitle, headerTitle, headerRightContent, headerClassName, children, containerClassName, contentClassName, wrapContent = true }: PageShellProps) {
  return (
    <div data-slot="page-shell" className={cn("flex min-h-0 flex-1 flex-col", containerClassName)}>
      {documentTitle && <PageTitle>{documentTitle}</PageTitle>}
      <DefaultPageHeader title={headerTitle} rightContent={headerRightContent} headerClassName={headerClassName} hideSearch />
      {wrapContent ? <div className={cn("flex min-h-0 flex-1 flex-col", contentClassName)}>{children}</div> : children}
    </div>
  );
}
